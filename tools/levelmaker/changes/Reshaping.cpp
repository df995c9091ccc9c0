#include "Reshaping.hpp"

#include "EditCraft.hpp"
#include "EditJudge.hpp"
#include "EditMaker.hpp"
#include "GroundFill.hpp"
#include "Removal.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace levelmaker::changes {
namespace {

// A moved object goes at least this far, px; sides tried.
constexpr int kMinShift = 10;
constexpr int kMoveTries = 4;
// Room it keeps from other segments, px, beyond its own place grown by kOwnRim.
constexpr int kLandingRim = 4;
constexpr int kOwnRim = 3;
// The ground where it lands: the ring of kGroundRim px round it there within this CIELAB distance of
// the ring round it here.
constexpr int kGroundRim = 6;
constexpr double kGroundColour = 12.0;
constexpr int kCarriedRim = 3;
// A mask overlapping its mirror image by this share (intersection over union) is symmetric.
constexpr double kSymmetric = 0.9;

// The segment laid back into its inpainted place through `warp`: a 2 x 3 affine map from each pixel of
// the area to the one of the original it shows.
std::optional<Edit> relaid(EditKind kind, const cv::Mat& picture, const Region& region, const cv::Mat& warp,
                           int pad) {
    const cv::Rect area = EditCraft::around(region.box, pad, picture);
    const cv::Mat original = picture(area);
    const std::optional<cv::Mat> found = Removal::holeFor(original, region, area, true, true);
    if (!found) {
        return std::nullopt;
    }
    const cv::Mat hole = *found;
    const cv::Mat background = GroundFill::fill(picture, area, hole);
    // The object moves with kCarriedRim px of its own ground, so that where it lands its edge lies on
    // ground against ground and shows no cut.
    const cv::Mat object = EditCraft::maskIn(region, area, kCarriedRim) & hole;
    cv::Mat moved;
    cv::warpAffine(original, moved, warp, area.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    cv::Mat movedMask;
    cv::warpAffine(object, movedMask, warp, area.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, 0);
    const cv::Mat out = EditCraft::blend(background, moved, movedMask);
    Edit edit = EditCraft::finish(kind, area, original, out, hole & ~(movedMask > 0));
    // The object itself, without the ground it carries: where that ground meets the fill a cut may show.
    cv::Mat laid;
    cv::warpAffine(EditCraft::maskIn(region, area, 1), laid, warp, area.size(),
                   cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    edit.laid = laid > 0;
    return edit;
}

} // namespace

std::optional<Edit> Reshaping::mirror(const cv::Mat& picture, const Region& region) {
    // A shape that is its own mirror image (a ball, a sweet) mirrored only moves its highlight: the light
    // then falls the wrong way, and nothing a person would change shows.
    cv::Mat flipped;
    cv::flip(region.mask, flipped, 1);
    const double same = cv::countNonZero(region.mask & flipped);
    const double either = cv::countNonZero(region.mask | flipped);
    if (either == 0 || same / either >= kSymmetric) {
        return std::nullopt;
    }
    const cv::Rect area = EditCraft::around(region.box, EditMaker::kPad, picture);
    // x' = (left + right) - x about the box's middle, in area pixels.
    const double axis = (region.box.x - area.x) * 2.0 + region.box.width - 1;
    const cv::Mat warp = (cv::Mat_<double>(2, 3) << -1, 0, axis, 0, 1, 0);
    return relaid(EditKind::Mirror, picture, region, warp, EditMaker::kPad);
}

std::optional<Edit> Reshaping::scale(EditKind kind, const cv::Mat& picture, const Region& region,
                                     double factor) {
    const int pad =
        EditMaker::kPad +
        static_cast<int>(std::ceil((factor - 1.0) * std::max(region.box.width, region.box.height)));
    const cv::Rect area = EditCraft::around(region.box, std::max(pad, EditMaker::kPad), picture);
    // The base's middle stays where it is, so the object still stands where it stood.
    const double baseX = region.box.x - area.x + region.box.width / 2.0;
    const double baseY = region.box.y - area.y + region.box.height - 1.0;
    // Each output pixel shows the source pixel source = base + (out - base) / factor.
    const double inv = 1.0 / factor;
    const cv::Mat warp = (cv::Mat_<double>(2, 3) << inv, 0, baseX * (1 - inv), 0, inv, baseY * (1 - inv));
    return relaid(kind, picture, region, warp, std::max(pad, EditMaker::kPad));
}

std::optional<Edit> Reshaping::move(const cv::Mat& picture, const Region& region, const cv::Mat& taken,
                                    assetgen::Rng& rng) {
    const cv::Rect frame(Segmenter::kBorder - 4, Segmenter::kBorder - 4,
                         picture.cols - 2 * (Segmenter::kBorder - 4),
                         picture.rows - 2 * (Segmenter::kBorder - 4));
    for (int i = 0; i < kMoveTries; ++i) {
        const int side = rng.chance(0.5) ? 1 : -1;
        const double share = kMinMove + (kMaxMove - kMinMove) * rng.range(0, 100) / 100.0;
        const int shift = side * std::max(kMinShift, static_cast<int>(std::lround(region.box.width * share)));
        if (region.box.width + std::abs(shift) > EditJudge::kMaxChangedWidth) {
            continue;
        }
        const cv::Rect landed = region.box + cv::Point(shift, 0);
        if ((landed & frame) != landed) {
            continue;
        }
        const int pad = EditMaker::kPad + std::abs(shift);
        const cv::Rect area = EditCraft::around(region.box, pad, picture);
        // Where it lands, with a rim, lies on no other segment.
        const cv::Mat shiftBy = (cv::Mat_<double>(2, 3) << 1, 0, shift, 0, 1, 0);
        const cv::Mat own = EditCraft::maskIn(region, area, kLandingRim + kOwnRim);
        cv::Mat landing;
        cv::warpAffine(EditCraft::maskIn(region, area, kLandingRim), landing, shiftBy, area.size(),
                       cv::INTER_NEAREST, cv::BORDER_CONSTANT, 0);
        if (cv::countNonZero(taken(area) & landing & ~own) > 0) {
            continue;
        }
        // ... and on ground of the colour of its own: the ring round it there, off its old place, against
        // the ring round it here.
        cv::Mat lab;
        picture(area).convertTo(lab, CV_32FC3, 1.0 / 255.0);
        cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);
        const cv::Mat body = EditCraft::maskIn(region, area, 0);
        cv::Mat ringHere;
        cv::dilate(body, ringHere, EditCraft::ellipse(kGroundRim));
        ringHere &= ~body;
        cv::Mat ringThere;
        cv::warpAffine(ringHere, ringThere, shiftBy, area.size(), cv::INTER_NEAREST, cv::BORDER_CONSTANT, 0);
        ringThere &= ~own;
        if (cv::countNonZero(ringThere) == 0 ||
            EditCraft::labDistance(cv::mean(lab, ringHere), cv::mean(lab, ringThere)) > kGroundColour) {
            continue;
        }
        const cv::Mat back = (cv::Mat_<double>(2, 3) << 1, 0, -shift, 0, 1, 0);
        return relaid(EditKind::Move, picture, region, back, pad);
    }
    return std::nullopt;
}

} // namespace levelmaker::changes
