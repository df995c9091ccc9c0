#include "EditMaker.hpp"

#include "Duplication.hpp"
#include "Opening.hpp"
#include "Recolouring.hpp"
#include "Removal.hpp"
#include "Reshaping.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace levelmaker::changes {
namespace {

// A segment moved, mirrored or resized must be a whole object standing free: an outline nearly all
// round and hardly any of its own hue going on past it. Otherwise it is a piece of a larger shape (a fin
// of a rocket, a tuft of foliage) and changing its size or side leaves that shape lopsided.
constexpr double kFreeOutline = 0.85;
constexpr double kFreeSameHue = 0.1;
// An outline softer than this (mean Sobel step, grey levels per pixel) belongs to something out of
// focus: moved, mirrored or copied, its blur is cut off where the copy ends.
constexpr double kSharpOutline = 14.0;
// ... and one softer than this is too blurred to be taken away whole.
constexpr double kRemovableOutline = 10.0;
// A segment whose own hue goes on round more than this share of its ring is a piece of something larger.
constexpr double kWholeSameHue = 0.25;

// A part a person deletes is thin all along (a stripe, a letter, a handle): no thicker than this, px. A
// long segment thicker somewhere is a body (a face, a leg) and deleted leaves a hole in what it belongs to.
constexpr double kMaxPartThickness = 16.0;

// Twice the largest distance from a pixel of the segment to its edge, px.
double thickness(const Region& region) {
    cv::Mat padded;
    cv::copyMakeBorder(region.mask, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
    cv::Mat distance;
    cv::distanceTransform(padded, distance, cv::DIST_L2, 3);
    double deepest = 0;
    cv::minMaxLoc(distance, nullptr, &deepest);
    return 2.0 * deepest;
}

} // namespace

std::vector<EditKind> EditMaker::kindsFor(const Region& region, assetgen::Rng& rng) {
    if (region.light) {
        // Light falling on something has no shape of its own to take away, move or resize.
        return {};
    }
    // Something out of focus has a blur its segment holds only a part of: taken away, the rest of the blur
    // stays as a ghost.
    const bool removable = region.sharpness >= kRemovableOutline;
    // A piece of something larger, whose hue goes on round it (a face in a head, a tuft of fur), taken
    // away leaves a hole in that thing. A grey or dark segment (a peg, a hole) has no hue of its own to go
    // on.
    const bool whole =
        region.sameHueAround <= kWholeSameHue || region.saturation < Recolouring::kMinSaturation;
    if (region.thin) {
        // A stripe, a letter or a handle: it goes, or, when boldly coloured, changes colour.
        std::vector<EditKind> kinds;
        if (removable && thickness(region) <= kMaxPartThickness) {
            kinds.push_back(EditKind::DeletePart);
        }
        if (region.saturation >= Recolouring::kMinSaturation &&
            region.hueApart >= Recolouring::kThinHueApart &&
            region.sameHueAround <= Recolouring::kThinSameHue) {
            kinds.push_back(EditKind::Recolour);
        }
        rng.shuffle(kinds);
        return kinds;
    }
    std::vector<EditKind> kinds;
    if (removable && whole) {
        kinds.push_back(EditKind::Remove);
    }
    // A lit or shaded patch of a surface has no shape of its own: moved, copied or resized it leaves a
    // blur of light where no light falls.
    const bool sharp = region.sharpness >= kSharpOutline && !region.shade;
    const bool free = region.outline >= kFreeOutline && region.sameHueAround <= kFreeSameHue;
    // Only a whole object is copied: a piece of one (an eye, a tongue, a block of tiles) pasted
    // elsewhere is an impossible object.
    if (sharp && free) {
        for (EditKind kind : {EditKind::Duplicate, EditKind::Mirror, EditKind::Shrink, EditKind::Move}) {
            kinds.push_back(kind);
        }
    }
    if (region.saturation >= Recolouring::kMinSaturation) {
        kinds.push_back(EditKind::Recolour);
    }
    if (sharp && free &&
        std::max(region.box.width, region.box.height) * Reshaping::kEnlarge <= Segmenter::kMaxSide + 6) {
        kinds.push_back(EditKind::Enlarge);
    }
    rng.shuffle(kinds);
    return kinds;
}

std::optional<Edit> EditMaker::make(EditKind kind, const cv::Mat& picture, const Region& region,
                                    const cv::Mat& taken, assetgen::Rng& rng) {
    // An opening may be closed over, never given a shape or a colour of its own: the ground seen through
    // one gap of many changed alone is as impossible as a gap moved.
    const bool opening = Opening::isOpening(picture, region);
    if (opening && kind != EditKind::Remove && kind != EditKind::DeletePart) {
        return std::nullopt;
    }
    switch (kind) {
    case EditKind::Remove:
    case EditKind::DeletePart: {
        std::optional<Edit> edit = Removal::make(kind, picture, region);
        if (edit) {
            edit->opening = opening;
        }
        return edit;
    }
    case EditKind::Recolour:
        return Recolouring::make(picture, region, rng);
    case EditKind::Duplicate:
        return Duplication::make(picture, region, taken, rng);
    case EditKind::Mirror:
        return Reshaping::mirror(picture, region);
    case EditKind::Enlarge:
        return Reshaping::scale(kind, picture, region, Reshaping::kEnlarge);
    case EditKind::Shrink:
        return Reshaping::scale(kind, picture, region, Reshaping::kShrink);
    case EditKind::Move:
        return Reshaping::move(picture, region, taken, rng);
    }
    return std::nullopt;
}

} // namespace levelmaker::changes
