/*
 * Builds integers, reals and yes-or-no draws from 32-bit Mersenne Twister output with plain
 * arithmetic. Each of them goes through next, so one extra call shifts the values that follow.
 */
#include "Rng.hpp"

namespace assetgen {

// The engine takes 32 bits, so both halves of the seed are folded together and a change in either
// half alone still counts.
Rng::Rng(std::uint64_t seed) : m_engine(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {
}

std::uint64_t Rng::derive(std::uint64_t seed, std::uint64_t stream) {
    // splitmix64 finaliser: nearby streams get unrelated seeds.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rng::next() {
    return static_cast<std::uint32_t>(m_engine());
}

int Rng::range(int lo, int hi) {
    // Widened to 64 bits because the full int range has a span of 2^32. For 1 to 6 the span is 6
    // and limit is 4294967292, so the top four draws are repeated.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t draw = next();
    while (draw >= limit) {
        draw = next();
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

double Rng::real(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(next()) / 4294967296.0);
}

bool Rng::chance(double p) {
    return real(0.0, 1.0) < p;
}

} // namespace assetgen
