#pragma once

#include <cstdint>
#include <optional>

namespace spotdiff::core {

// Where the game's random seeds come from. By default each seed is one value of the platform's
// non-deterministic random device (token "default"); a scripted run may fix a base seed instead, so
// that the same script draws the same pictures and tips every time.
class RandomSource {
public:
    // A fresh seed for a Mersenne Twister.
    static std::uint32_t deviceSeed();
    // From now on seeds follow a fixed sequence starting at `seed`.
    static void setFixedSeed(std::uint32_t seed);
    static void clearFixedSeed();
    static std::optional<std::uint32_t> fixedSeed();

    RandomSource() = delete;
};

} // namespace spotdiff::core
