#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// An opaque picture as 0xAARRGGBB pixels, row by row (Cairo's ARGB32 layout without padding).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace assetgen
