#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <vector>

namespace levelmaker::changes {

// One proposed object: a box of the picture and the object's mask in it.
struct Proposal {
    cv::Rect box; // picture pixels, tight around the mask
    cv::Mat mask; // CV_8U, box-sized, 255 on the object
    int area = 0; // pixels of the mask
};

// Whole objects of a picture, from boxes that selective search proposes (hierarchical grouping of
// graph-based segments by colour, texture, size and fill, in its fast mode on the picture halved), each
// cut out by GrabCut: a colour model of the box's inside against the ground around it, so an object
// whose parts differ in colour (a nose cone and its rocket, a figure and its antenna) comes out whole.
// Deterministic: GrabCut's own random start is seeded the same for every box.
class ObjectProposals {
public:
    // Boxes of kMinSide..maxSide px on each side (full-size pixels) are cut out, the first kMaxBoxes of
    // them in the search's order after near-repeats (kSameBox of their union) are dropped.
    static constexpr int kMinSide = 12;
    static constexpr std::size_t kMaxBoxes = 56;
    static constexpr double kSameBox = 0.7;
    // The ground around a box that GrabCut learns as not the object: this share of its longer side,
    // at least kMinMargin px.
    static constexpr double kMargin = 0.4;
    static constexpr int kMinMargin = 10;

    // Boxes larger than maxSide, up to kLargerShare of the picture's shorter side, are objects too big
    // to edit whose parts should not be taken for objects: the first kMaxLarger of them are cut out.
    static constexpr double kLargerShare = 0.8;
    static constexpr std::size_t kMaxLarger = 12;

    struct Found {
        std::vector<Proposal> objects; // boxes of kMinSide..maxSide px, `border` px inside the picture
        std::vector<Proposal> larger;  // boxes larger than maxSide, anywhere
    };

    // `bgr` is CV_8UC3.
    static Found propose(const cv::Mat& bgr, int maxSide, int border);

    // The object in `box` of `bgr` that GrabCut cuts out: the biggest connected piece of what it labels
    // foreground, with its pinholes filled; empty when nothing is left or the cut runs along the box's
    // side into more of the object's colour (the box cut a larger object short).
    static Proposal cutOut(const cv::Mat& bgr, const cv::Rect& box);
};

} // namespace levelmaker::changes
