#include "Reshaping.hpp"

#include "EditCraft.hpp"
#include "EditMaker.hpp"
#include "GroundFill.hpp"
#include "Removal.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace levelmaker::changes {
namespace {

// The segment laid back into its inpainted place through `warp` (a 2 x 3 affine map of the area).
std::optional<Edit> relaid(EditKind kind, const cv::Mat& picture, const Region& region, const cv::Mat& warp,
                           int pad) {
    const cv::Rect area = EditCraft::around(region.box, pad, picture);
    const cv::Mat original = picture(area);
    const std::optional<cv::Mat> found = Removal::holeFor(original, region, area, true);
    if (!found) {
        return std::nullopt;
    }
    const cv::Mat hole = *found;
    const cv::Mat background = GroundFill::fill(picture, area, hole);
    // The object with its outline (the hole, less the ground at its rim) is what moves.
    cv::Mat object;
    cv::erode(hole, object, EditCraft::ellipse(1));
    cv::Mat moved;
    cv::warpAffine(original, moved, warp, area.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::Mat movedMask;
    cv::warpAffine(object, movedMask, warp, area.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    const cv::Mat out = EditCraft::blend(background, moved, movedMask);
    return EditCraft::finish(kind, area, original, out, hole & ~(movedMask > 0));
}

} // namespace

std::optional<Edit> Reshaping::mirror(const cv::Mat& picture, const Region& region) {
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
    // warpAffine maps output pixels back to the source: source = base + (out - base) / factor.
    const double inv = 1.0 / factor;
    const cv::Mat warp = (cv::Mat_<double>(2, 3) << inv, 0, baseX * (1 - inv), 0, inv, baseY * (1 - inv));
    return relaid(kind, picture, region, warp, std::max(pad, EditMaker::kPad));
}

} // namespace levelmaker::changes
