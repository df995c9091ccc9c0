#pragma once

#include "Edit.hpp"
#include "Rng.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

namespace levelmaker::changes {

// Makes one edit of one segment, the way a person would in an image editor, by the edit's family:
// Removal (Remove, DeletePart), Recolouring, Duplication, Reshaping (Mirror, Enlarge, Shrink, Move).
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
