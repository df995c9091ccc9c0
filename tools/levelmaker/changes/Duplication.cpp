#include "Duplication.hpp"

#include "EditCraft.hpp"
#include "EditMaker.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

// A duplicate's spot: its surroundings within this CIELAB distance of the original's, and no busier
// than this multiple of them (plus a little for noise).
constexpr double kSpotColour = 16.0;
constexpr double kSpotBusy = 1.4;
constexpr int kSpotTries = 16;
// Room a copy keeps from other segments, px.
constexpr int kLandingRim = 4;
constexpr int kCopyRim = 3;

struct Surroundings {
    cv::Scalar colour;
    double busy = 0;
};

Surroundings surroundings(const cv::Mat& lab, const cv::Mat& gradient, const cv::Rect& box,
                          const cv::Mat& mask) {
    cv::Mat outer;
    cv::dilate(mask, outer, EditCraft::ellipse(6));
    const cv::Mat ring = outer & ~mask;
    return {cv::mean(lab(box), ring), cv::mean(gradient(box), outer)[0]};
}

} // namespace

std::optional<Edit> Duplication::make(const cv::Mat& picture, const Region& region, const cv::Mat& taken,
                                      assetgen::Rng& rng) {
    const cv::Rect area = EditCraft::around(region.box, EditMaker::kPad, picture);
    const cv::Mat mask = EditCraft::maskIn(region, area, 2);
    cv::Mat lab;
    cv::Mat asFloat;
    picture.convertTo(asFloat, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(asFloat, lab, cv::COLOR_BGR2Lab);
    const cv::Mat gradient = EditCraft::steps(picture);
    // The original's own surroundings, without the segment itself.
    cv::Mat outer;
    cv::dilate(mask, outer, EditCraft::ellipse(6));
    const cv::Mat ring = outer & ~mask;
    const Surroundings home{cv::mean(lab(area), ring), cv::mean(gradient(area), ring)[0]};
    cv::Mat landing;
    cv::dilate(mask, landing, EditCraft::ellipse(kLandingRim));

    const cv::Rect frame(Segmenter::kBorder - 4, Segmenter::kBorder - 4,
                         picture.cols - 2 * (Segmenter::kBorder - 4),
                         picture.rows - 2 * (Segmenter::kBorder - 4));
    std::optional<cv::Rect> best;
    double bestScore = 0;
    for (int i = 0; i < kSpotTries; ++i) {
        const int side = rng.chance(0.5) ? 1 : -1;
        const cv::Point shift(side * (region.box.width + rng.range(14, 80)), rng.range(-20, 20));
        const cv::Rect spot = area + shift;
        // The copy, with its blended rim, lies on no other segment; the rest of its area may.
        if ((spot & frame) != spot || cv::countNonZero(taken(spot) & landing) > 0) {
            continue;
        }
        const Surroundings there = surroundings(lab, gradient, spot, mask);
        const double colour = EditCraft::labDistance(there.colour, home.colour);
        if (colour > kSpotColour || there.busy > kSpotBusy * home.busy + 2.0) {
            continue;
        }
        const double score = colour + 4.0 * there.busy;
        if (!best || score < bestScore) {
            best = spot;
            bestScore = score;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // The copy is laid over the spot with a soft edge, its colours moved by the difference between the
    // grounds around the two places, so that the rim it brings along matches the ground it lands on.
    const cv::Rect dest = *best;
    cv::Mat bgrRing;
    cv::dilate(mask, bgrRing, EditCraft::ellipse(6));
    bgrRing &= ~mask;
    const cv::Scalar shiftBy = cv::mean(picture(dest), bgrRing) - cv::mean(picture(area), bgrRing);
    cv::Mat copy;
    picture(area).convertTo(copy, CV_32FC3);
    copy += shiftBy;
    copy.convertTo(copy, CV_8UC3);
    // It brings kCopyRim px of its own ground, so that its edge lies on ground against ground.
    const cv::Mat blended = EditCraft::blend(picture(dest), copy, EditCraft::maskIn(region, area, kCopyRim));
    return EditCraft::finish(EditKind::Duplicate, dest, picture(dest), blended, {});
}

} // namespace levelmaker::changes
