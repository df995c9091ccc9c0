#pragma once

#include <opencv2/core.hpp>

namespace levelmaker::changes {

// Fills a hole in a picture from the ground around it.
class GroundFill {
public:
    // The picture's `area` (CV_8UC3 `picture`) with `hole` (CV_8U, area-sized) filled by copies of the
    // ground around it (PatchFill), so that its texture goes on; by diffusion when no ground to copy lies
    // near.
    static cv::Mat fill(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole);
    // `original` (CV_8UC3) with `hole` (CV_8U, same size) inpainted by diffusion from its rim: smooth.
    static cv::Mat diffused(const cv::Mat& original, const cv::Mat& hole);
};

} // namespace levelmaker::changes
