#pragma once

#include "StereoBuffer.hpp"

#include <cstdint>

namespace assetgen::sound {

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Shaker };

// Synthesised drums. Each hit draws its noise from a stream derived from the kit's seed and the
// hit's time, so a pattern renders the same however its hits are ordered or threaded.
class DrumKit {
public:
    explicit DrumKit(std::uint64_t seed) : m_seed(seed) {}

    void hit(StereoBuffer& out, Drum drum, double time, float velocity, float pan = 0.0f) const;

private:
    std::uint64_t m_seed;
};

} // namespace assetgen::sound
