#include "Removal.hpp"

#include "EditCraft.hpp"
#include "EditJudge.hpp"
#include "EditMaker.hpp"
#include "GroundFill.hpp"

#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

// What is filled reaches beyond the segment by the first of these growths whose ring is plain ground:
// past its soft edge, or the outline drawn round it. A ring with more than kMaxStray of its pixels
// kStrayColour from its mean colour still holds a piece of the object (ears, a string, an outline) or
// another object, and an inpainting there leaves a ghost.
constexpr std::array<int, 3> kHoleGrowths = {3, 5, 7};
constexpr int kGroundRing = 5;
constexpr double kStrayColour = 18.0;
constexpr double kMaxStray = 0.015;
// ... or no more than this multiple of the share a ring further out holds.
constexpr double kStrayOverGround = 1.1;
// ... and, for an object that stands alone, no more than this share at all: grain strays a little
// everywhere, a body the object hangs from strays on a whole side of it.
constexpr double kMaxAloneStray = 0.08;
// Thin parts hanging from a hole are taken with it up to this share of its pixels, grown by a soft edge.
constexpr double kMaxAttached = 0.25;
constexpr int kAttachedGrowth = 2;
constexpr int kAttachedReach = 12;
// A shadow: the ground darker by kShadowStep..kDeepestShadow L*, tinted by no more than kShadowTint
// (a*b*), up to kMaxShadow of the hole's pixels.
constexpr double kShadowStep = 4.0;
constexpr double kDeepestShadow = 45.0;
constexpr double kShadowTint = 25.0;
constexpr double kMaxShadow = 0.8;
constexpr int kShadowGrowth = 3;

// The hole with the pixels of `off` (CV_8U) that are joined to it and end inside the area, grown by
// `growth` px; the hole as it is when any of them reach the area's edge or they outweigh `maxShare` of it.
cv::Mat withAttached(const cv::Mat& off, const cv::Mat& hole, double maxShare, int growth) {
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(off, labels, stats, centroids, 8, CV_32S);
    cv::Mat touching;
    cv::dilate(hole, touching, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    std::vector<bool> attached(static_cast<std::size_t>(count), false);
    for (int y = 0; y < labels.rows; ++y) {
        for (int x = 0; x < labels.cols; ++x) {
            if (touching.at<std::uint8_t>(y, x) != 0) {
                attached[static_cast<std::size_t>(labels.at<int>(y, x))] = true;
            }
        }
    }
    int weight = 0;
    for (int l = 1; l < count; ++l) {
        if (!attached[static_cast<std::size_t>(l)]) {
            continue;
        }
        const int left = stats.at<int>(l, cv::CC_STAT_LEFT);
        const int top = stats.at<int>(l, cv::CC_STAT_TOP);
        if (left == 0 || top == 0 || left + stats.at<int>(l, cv::CC_STAT_WIDTH) == hole.cols ||
            top + stats.at<int>(l, cv::CC_STAT_HEIGHT) == hole.rows) {
            return hole;
        }
        weight += stats.at<int>(l, cv::CC_STAT_AREA);
    }
    if (weight == 0 || weight > maxShare * cv::countNonZero(hole)) {
        return hole;
    }
    cv::Mat parts = cv::Mat::zeros(hole.size(), CV_8U);
    for (int y = 0; y < labels.rows; ++y) {
        for (int x = 0; x < labels.cols; ++x) {
            const int l = labels.at<int>(y, x);
            if (l > 0 && attached[static_cast<std::size_t>(l)]) {
                parts.at<std::uint8_t>(y, x) = 255;
            }
        }
    }
    cv::dilate(parts, parts, EditCraft::ellipse(growth));
    return hole | parts;
}

// The hole with the thin parts that hang from it (a stick, an antenna, a string: pixels off the ground's
// `mean` colour joined to the hole and ending inside the area), so that taking an object away leaves none of
// it behind. The hole as it is when those parts reach the area's edge or outweigh kMaxAttached of it: they
// belong to something else then.
cv::Mat withAttachedParts(const cv::Mat& lab, const cv::Mat& hole, const cv::Scalar& mean) {
    cv::Mat off = cv::Mat::zeros(hole.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y) {
        for (int x = 0; x < lab.cols; ++x) {
            const cv::Vec3f p = lab.at<cv::Vec3f>(y, x);
            const double d =
                std::sqrt((p[0] - mean[0]) * (p[0] - mean[0]) + (p[1] - mean[1]) * (p[1] - mean[1]) +
                          (p[2] - mean[2]) * (p[2] - mean[2]));
            off.at<std::uint8_t>(y, x) = d > kStrayColour && hole.at<std::uint8_t>(y, x) == 0 ? 255 : 0;
        }
    }
    return withAttached(off, hole, kMaxAttached, kAttachedGrowth);
}

// The hole with the shadow the object casts on its ground (the ground's colour, darker by kShadowStep
// to kDeepestShadow L*, joined to the hole and ending inside the area), so that no shadow is left lying
// where nothing casts it.
cv::Mat withShadow(const cv::Mat& lab, const cv::Mat& hole, const cv::Scalar& ground) {
    cv::Mat off = cv::Mat::zeros(hole.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y) {
        for (int x = 0; x < lab.cols; ++x) {
            const cv::Vec3f p = lab.at<cv::Vec3f>(y, x);
            const double darker = ground[0] - p[0];
            const double tint = std::hypot(p[1] - ground[1], p[2] - ground[2]);
            off.at<std::uint8_t>(y, x) = darker >= kShadowStep && darker <= kDeepestShadow &&
                                                 tint <= kShadowTint && hole.at<std::uint8_t>(y, x) == 0
                                             ? 255
                                             : 0;
        }
    }
    return withAttached(off, hole, kMaxShadow, kShadowGrowth);
}

} // namespace

std::optional<cv::Mat> Removal::holeFor(const cv::Mat& original, const Region& region, const cv::Rect& area,
                                        bool alone, bool shadow) {
    cv::Mat lab;
    original.convertTo(lab, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);
    for (const int grow : kHoleGrowths) {
        cv::Mat hole = EditCraft::maskIn(region, area, grow);
        cv::Mat outer;
        cv::dilate(hole, outer, EditCraft::ellipse(kGroundRing));
        const cv::Mat ring = outer & ~hole;
        const int n = cv::countNonZero(ring);
        if (n == 0) {
            continue;
        }
        // Textured ground (grass, sand, grain) strays from its own mean everywhere; a piece of the
        // object strays only next to it. So the ring is held to the ground a little further out.
        cv::Mat far;
        cv::dilate(outer, far, EditCraft::ellipse(kGroundRing));
        const cv::Mat band = far & ~outer;
        const cv::Scalar mean = cv::mean(lab, ring);
        auto strayShare = [&](const cv::Mat& where) {
            return EditJudge::strayShare(lab, where, mean, kStrayColour, 1.0);
        };
        const double share = strayShare(ring);
        if (share <= kMaxStray ||
            (share <= strayShare(band) * kStrayOverGround && (!alone || share <= kMaxAloneStray))) {
            const cv::Mat whole = withAttachedParts(lab, hole, mean);
            return shadow ? withShadow(lab, whole, mean) : whole;
        }
    }
    return std::nullopt;
}

std::optional<Edit> Removal::make(EditKind kind, const cv::Mat& picture, const Region& region) {
    // Room beyond the usual margin for the thin parts that hang from the object.
    const cv::Rect area = EditCraft::around(region.box, EditMaker::kPad + kAttachedReach, picture);
    const cv::Mat original = picture(area);
    const std::optional<cv::Mat> found = holeFor(original, region, area, false, kind == EditKind::Remove);
    if (!found) {
        return std::nullopt;
    }
    return EditCraft::finish(kind, area, original, GroundFill::fill(picture, area, *found), *found);
}

} // namespace levelmaker::changes
