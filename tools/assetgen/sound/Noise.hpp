#pragma once

#include <cstdint>

namespace assetgen::sound {

// Seeded noise and random choices, defined bit for bit here so a seed renders the same sound on
// every machine and standard library.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}

    // Seed for an independent stream derived from a base seed and a stream number.
    static std::uint64_t derive(std::uint64_t seed, std::uint64_t stream);

    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // White noise sample, uniform in [-1, 1).
    float white() { return static_cast<float>(range(-1.0, 1.0)); }

private:
    std::uint64_t m_state;
};

} // namespace assetgen::sound
