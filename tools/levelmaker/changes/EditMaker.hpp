#pragma once

#include "Edit.hpp"
#include "Rng.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

namespace levelmaker::changes {

// Makes one edit of one segment, the way a person would in an image editor:
// - Remove and DeletePart: the segment (a thin one for DeletePart) is inpainted from its surroundings;
// - Recolour: the segment's hue turns by 100-160 degrees, its saturation and value (texture, shading)
//   kept, with a one-pixel soft edge;
// - Duplicate: the segment is copied with a soft edge to a free spot beside it whose surroundings match
//   its own, its colours moved by the difference of the two grounds so that no rim shows;
// - Mirror, Enlarge (x 1.3), Shrink (x 0.7): the segment's place is inpainted, then the segment is laid
//   back mirrored in place or scaled about the middle of its base.
// Nothing when the segment does not suit the edit (a grey segment cannot be recoloured, a thick one
// has no part to delete, no free spot for a copy).
class EditMaker {
public:
    // Margin around the segment's box that an edit may touch.
    static constexpr int kPad = 14;

    // `picture` is CV_8UC3; `taken` (CV_8U, picture-sized) marks places a duplicate must not go.
    static std::optional<Edit> make(EditKind kind, const cv::Mat& picture, const Region& region,
                                    const cv::Mat& taken, assetgen::Rng& rng);
    // The kinds that suit a segment, most fitting first, in an order drawn from `rng`.
    static std::vector<EditKind> kindsFor(const Region& region, assetgen::Rng& rng);
};

} // namespace levelmaker::changes
