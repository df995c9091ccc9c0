#pragma once

#include <opencv2/core.hpp>

namespace levelmaker::changes {

// Exemplar inpainting: fills a hole patch by patch with copies of the picture's own ground around it,
// so that grain, bark, grass or ripples go on through the hole instead of being smoothed into a smear.
// The hole is filled from its rim inwards, the rim points where a line of the ground meets the hole
// first (so planks and stems go on straight), each from the known patch nearby that matches best
// (squared colour difference over the pixels already known, a neighbour's source tried first so that
// what is copied stays in one piece). Deterministic: no randomness, ties go to the first in scan order.
class PatchFill {
public:
    // Half the side of a patch, px.
    static constexpr int kRadius = 4;
    // How far beyond the area, and from the patch being filled, source patches are looked for, px.
    static constexpr int kContext = 28;
    static constexpr int kSearch = 44;

    // The picture's `area` (CV_8UC3 `picture`) with `hole` (CV_8U, area-sized, 255 to fill) filled;
    // empty when no patch of known ground lies near enough.
    static cv::Mat fill(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole);
};

} // namespace levelmaker::changes
