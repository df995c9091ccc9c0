#pragma once

#include <opencv2/core.hpp>

namespace levelmaker::changes {

// The edits a person makes to a photo for a spot-the-difference pair.
enum class EditKind { Remove, Recolour, Duplicate, Mirror, Enlarge, Shrink, DeletePart, Move };

const char* editName(EditKind kind);

// One edit, ready to lay over the picture: the new pixels of `area` where `footprint` is set, the
// original's elsewhere.
struct Edit {
    EditKind kind = EditKind::Remove;
    cv::Rect area;     // picture pixels; holds every pixel the edit changes
    cv::Mat pixels;    // CV_8UC3, area-sized: the edited picture there
    cv::Mat footprint; // CV_8U, area-sized, 255 where the edit changed the picture
    cv::Rect changed;  // picture pixels: the bounding box of the footprint
    // The part of the edit filled from its surroundings (inpainted background), area-sized CV_8U;
    // empty when nothing was filled.
    cv::Mat fill;
    // Where the edit laid the object back moved, mirrored or resized, area-sized CV_8U; empty for other
    // edits. It is the object, not ground the fill should match.
    cv::Mat laid;
    // It closes over an opening (a gap, a hollow): what it fills must look like the surface round it.
    bool opening = false;

    cv::Point centre() const { return {changed.x + changed.width / 2, changed.y + changed.height / 2}; }
    // The picture with this edit laid over it.
    void applyTo(cv::Mat& picture) const;
};

} // namespace levelmaker::changes
