#pragma once

#include "Edit.hpp"
#include "Rng.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

#include <optional>

namespace levelmaker::changes {

// Lays an object back changed in shape: its place, with its shadow, is filled from the ground around it,
// then the object is laid over it mirrored in place, scaled about the middle of its base or moved along
// its ground.
class Reshaping {
public:
    static constexpr double kEnlarge = 1.3;
    static constexpr double kShrink = 0.7;

    // `picture` is CV_8UC3. Nothing when the object does not stand on one plain ground.
    static std::optional<Edit> mirror(const cv::Mat& picture, const Region& region);
    // `kind` is Enlarge or Shrink, `factor` the scale (kEnlarge, kShrink).
    static std::optional<Edit> scale(EditKind kind, const cv::Mat& picture, const Region& region,
                                     double factor);
    // The object moved sideways along its ground by kMinMove..kMaxMove of its width, onto ground like
    // its own and onto no other segment of `taken` (CV_8U, picture-sized). Nothing when neither side
    // has room.
    static std::optional<Edit> move(const cv::Mat& picture, const Region& region, const cv::Mat& taken,
                                    assetgen::Rng& rng);

    static constexpr double kMinMove = 0.6;
    static constexpr double kMaxMove = 0.9;
};

} // namespace levelmaker::changes
