#pragma once

#include "StereoBuffer.hpp"

#include <cstdint>

namespace assetgen::sound {

// The calm menu and level music: 16 bars in C major at 108 beats a minute (about 35.6 s), a flute
// tune over a broken-chord electric piano, a soft pad, a walking bass and a light shaker.
// The result is a loop buffer whose end runs straight into its start.
class MainTheme {
public:
    static StereoBuffer render(std::uint64_t seed);
};

} // namespace assetgen::sound
