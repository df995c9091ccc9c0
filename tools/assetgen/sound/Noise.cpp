#include "Noise.hpp"

namespace assetgen::sound {

std::uint64_t Noise::derive(std::uint64_t seed, std::uint64_t stream) {
    Noise mixer(seed ^ (stream * 0xD1B54A32D192ED03ULL));
    mixer.next();
    return mixer.next();
}

std::uint64_t Noise::next() {
    // SplitMix64: tiny state, full period, and good enough spectra for audio noise.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Noise::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace assetgen::sound
