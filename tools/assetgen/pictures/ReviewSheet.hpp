#pragma once

#include "PicturePlanner.hpp"

#include <string>

namespace assetgen {

// Writes a PNG for a person to judge a pair: top, bottom and a dimmed copy with each difference's square
// outlined, side by side.
class ReviewSheet {
public:
    static void write(const std::string& path, const PicturePlan& plan);
};

} // namespace assetgen
