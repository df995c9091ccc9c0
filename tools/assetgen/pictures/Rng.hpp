#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace assetgen {

// Seeded random source whose every draw is defined here, so a seed gives the same pictures on every
// machine and standard library (the standard distributions are not portable).
class Rng {
public:
    explicit Rng(std::uint64_t seed);

    // Seed for an independent stream derived from a base seed and a stream number.
    static std::uint64_t derive(std::uint64_t seed, std::uint64_t stream);

    std::uint32_t next();
    // Uniform integer in [lo, hi]; lo <= hi.
    int range(int lo, int hi);
    // Uniform real in [lo, hi).
    double real(double lo, double hi);
    // True with the given probability.
    bool chance(double p);

    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(range(0, static_cast<int>(items.size()) - 1))];
    }
    template <typename T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(range(0, static_cast<int>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::mt19937 m_engine;
};

} // namespace assetgen
