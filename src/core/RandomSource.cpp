#include "core/RandomSource.hpp"

#include <random>

namespace spotdiff::core {
namespace {

std::optional<std::uint32_t> s_fixed;
std::uint32_t s_counter = 0;

} // namespace

std::uint32_t RandomSource::deviceSeed() {
    if (s_fixed) {
        // Distinct, reproducible seeds: a small mix of the base seed and a call counter.
        std::seed_seq seq{*s_fixed, s_counter++};
        std::uint32_t out = 0;
        seq.generate(&out, &out + 1);
        return out;
    }
#ifdef __EMSCRIPTEN__
    // The browser's standard library accepts no token; its default device is the platform's.
    std::random_device device;
#else
    std::random_device device("default");
#endif
    return device();
}

void RandomSource::setFixedSeed(std::uint32_t seed) {
    s_fixed = seed;
    s_counter = 0;
}

void RandomSource::clearFixedSeed() {
    s_fixed.reset();
}

std::optional<std::uint32_t> RandomSource::fixedSeed() {
    return s_fixed;
}

} // namespace spotdiff::core
