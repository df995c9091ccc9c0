#pragma once

#include "Canvas.hpp"

#include <vector>

namespace assetgen {

// A rectangle of an image, in texels from its top-left corner.
struct ImagePart {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ImagePart&) const = default;
};

// How an image goes into the atlas: whole, or, for a frame whose inside is transparent (a picture's
// border), as the strips around that inside, so the atlas does not hold the empty middle. The strips
// cover every texel outside the inside, so drawing them where they lie gives the image's pixels.
class FrameParts {
public:
    // Images smaller than this on a side, or whose transparent inside is under half their area, stay
    // whole.
    static constexpr int kMinSide = 64;

    // One part covering the image, or the non-empty strips above, below, left and right of its
    // transparent inside (the largest wholly transparent rectangle reached from the centre along its
    // row and column).
    static std::vector<ImagePart> of(const Canvas& canvas);
};

} // namespace assetgen
