#pragma once

#include "PicturePlanner.hpp"

#include <string>

namespace assetgen {

// Writes a PNG for a person to judge a pair. The upper row, at full size: the top picture, the bottom
// picture and their amplified difference (CIELAB dE76, bright where they differ) with every touch square
// outlined and numbered in table order. The lower row, at half size, once for each simulated colour vision
// deficiency (deuteranopia, protanopia, tritanopia): the bottom picture as that viewer sees it and the
// amplified difference that viewer sees. A title line names the level, picture, theme and each change.
class ReviewSheet {
public:
    static void write(const std::string& path, const PicturePlan& plan);
    // The sheet's file name for a plan: level-07-pic-19.png.
    static std::string fileName(const PicturePlan& plan);
};

} // namespace assetgen
