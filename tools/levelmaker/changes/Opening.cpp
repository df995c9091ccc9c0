/*
 * Decides whether a segment is a gap or a dark hollow by comparing its mean Lab colour with two
 * bands grown around its mask. Too much of that colour in the near ring rules an opening out;
 * otherwise enough of it in the far band settles it as one. Failing both, a dark, dull segment
 * passes if its ring is even in colour and much lighter.
 */
#include "Opening.hpp"

#include "EditCraft.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace levelmaker::changes {
namespace {

cv::Mat grownBy(const cv::Mat& mask, int px) {
    cv::Mat grown;
    cv::dilate(mask, grown, EditCraft::ellipse(px));
    return grown;
}

double distance(const cv::Vec3f& p, const cv::Scalar& c) {
    return std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) +
                     (p[2] - c[2]) * (p[2] - c[2]));
}

// Share of the pixels of `where` within `reach` of `colour`, and their mean distance from it.
struct Closeness {
    double share = 0;
    double meanDistance = 0;
};

Closeness closeness(const cv::Mat& lab, const cv::Mat& where, const cv::Scalar& colour, double reach) {
    int near = 0;
    int all = 0;
    double sum = 0;
    for (int y = 0; y < where.rows; ++y) {
        for (int x = 0; x < where.cols; ++x) {
            if (where.at<std::uint8_t>(y, x) == 0) {
                continue;
            }
            const double d = distance(lab.at<cv::Vec3f>(y, x), colour);
            near += d <= reach ? 1 : 0;
            sum += d;
            ++all;
        }
    }
    // An empty mask gives zeros instead of dividing by zero.
    return all > 0 ? Closeness{static_cast<double>(near) / all, sum / all} : Closeness{};
}

} // namespace

bool Opening::isOpening(const cv::Mat& picture, const Region& region) {
    const cv::Rect area = EditCraft::around(region.box, kFar + 1, picture);
    const cv::Mat mask = EditCraft::maskIn(region, area, 0);
    cv::Mat lab;
    // Float Lab conversion expects channels in 0..1 and yields L* in 0..100, the scale the
    // thresholds use.
    picture(area).convertTo(lab, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);
    const cv::Mat edge = grownBy(mask, kEdge);
    const cv::Mat nearRing = grownBy(mask, kEdge + kNear) & ~edge;
    const cv::Mat farBand = grownBy(mask, kFar) & ~grownBy(mask, kFarFrom);
    if (cv::countNonZero(nearRing) == 0 || cv::countNonZero(farBand) == 0) {
        return false;
    }
    cv::Mat core;
    cv::erode(mask, core, EditCraft::ellipse(kEdge));
    // A segment too thin to survive the erosion is averaged whole, since a mean over an empty mask
    // would read as black.
    const cv::Scalar own = cv::mean(lab, cv::countNonZero(core) > 0 ? core : mask);
    const double nearShare = closeness(lab, nearRing, own, kSameColour).share;
    const double farShare = closeness(lab, farBand, own, kSameColour).share;
    if (nearShare > kMaxNearShare) {
        return false;
    }
    if (farShare >= kMinFarShare) {
        return true;
    }
    const cv::Scalar ringColour = cv::mean(lab, nearRing);
    // Only the mean distance counts here, so the reach passed has no effect.
    const bool oneMaterial = closeness(lab, nearRing, ringColour, kSameColour).meanDistance <= kOneMaterial;
    // For example, L* 20 inside a ring of L* 55 is 35 darker and passes the depth test.
    return oneMaterial && own[0] <= kHollowLightness && region.saturation < kHollowSaturation &&
           ringColour[0] - own[0] >= kHollowDepth;
}

} // namespace levelmaker::changes
