#pragma once

#include "Rng.hpp"

#include <opencv2/core.hpp>

#include <optional>

namespace levelmaker::changes {

// Fills a hole in a picture from the ground around it.
class GroundFill {
public:
    // `original` (CV_8UC3) with `hole` (CV_8U, same size) inpainted by diffusion from its rim: smooth,
    // for plain ground.
    static cv::Mat diffused(const cv::Mat& original, const cv::Mat& hole);
    // The picture's `area` with its hole filled by the same shape of nearby ground: among shifts of a
    // little more than the area's size, the one whose `ring` matches the hole's ring best (mean squared
    // BGR difference), with no pixel of `taken` under the copied part. Nothing when no such ground lies
    // in the picture.
    static std::optional<cv::Mat> cloned(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole,
                                         const cv::Mat& ring, const cv::Mat& taken, assetgen::Rng& rng);
};

} // namespace levelmaker::changes
