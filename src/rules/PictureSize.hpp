#pragma once

namespace spotdiff::rules {

// Every picture of a level is exactly this size, in pixels. Level positions are measured from its
// centre (x right, y up); a picture's own pixel rows run from its top.
struct PictureSize {
    static constexpr int kWidth = 590;
    static constexpr int kHeight = 550;
    static constexpr int kCentreX = kWidth / 2;
    static constexpr int kCentreY = kHeight / 2;

    PictureSize() = delete;
};

} // namespace spotdiff::rules
