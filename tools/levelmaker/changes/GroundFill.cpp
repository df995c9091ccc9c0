#include "GroundFill.hpp"

#include "EditCraft.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <cmath>

namespace levelmaker::changes {
namespace {

constexpr double kInpaintRadius = 4.0;
constexpr int kCloneTries = 24;

} // namespace

cv::Mat GroundFill::diffused(const cv::Mat& original, const cv::Mat& hole) {
    cv::Mat out;
    cv::inpaint(original, hole, out, kInpaintRadius, cv::INPAINT_TELEA);
    return out;
}

std::optional<cv::Mat> GroundFill::cloned(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole,
                                          const cv::Mat& ring, const cv::Mat& taken, assetgen::Rng& rng) {
    const cv::Rect frame(0, 0, picture.cols, picture.rows);
    cv::Mat original;
    picture(area).convertTo(original, CV_32FC3);
    std::optional<cv::Rect> best;
    double bestCost = 0;
    for (int i = 0; i < kCloneTries; ++i) {
        const int reach = std::max(area.width, area.height) / 2 + rng.range(0, 30);
        const double angle = 2.0 * CV_PI * (i + rng.range(0, 99) / 100.0) / kCloneTries;
        const cv::Rect from = area + cv::Point(static_cast<int>(std::lround(reach * std::cos(angle))),
                                               static_cast<int>(std::lround(reach * std::sin(angle))));
        if ((from & frame) != from || cv::countNonZero(taken(from) & hole) > 0) {
            continue;
        }
        cv::Mat source;
        picture(from).convertTo(source, CV_32FC3);
        cv::Mat diff = original - source;
        diff = diff.mul(diff);
        const cv::Scalar cost = cv::mean(diff, ring);
        const double total = cost[0] + cost[1] + cost[2];
        if (!best || total < bestCost) {
            best = from;
            bestCost = total;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return EditCraft::blend(picture(area), picture(*best), hole);
}

} // namespace levelmaker::changes
