#pragma once

#include "StereoBuffer.hpp"

#include <cstdint>

namespace assetgen::sound {

// The upbeat relay music: 16 bars in G major at 140 beats a minute (about 27.4 s), a pulse lead
// with echoes over off-beat piano stabs, an octave-bouncing bass and a four-on-the-floor beat
// with snare on two and four. The result is a loop buffer whose end runs straight into its start.
class RelayTheme {
public:
    static StereoBuffer render(std::uint64_t seed);
};

} // namespace assetgen::sound
