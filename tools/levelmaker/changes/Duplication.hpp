#pragma once

#include "Edit.hpp"
#include "Rng.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

#include <optional>

namespace levelmaker::changes {

// Copies an object to a free spot beside it whose surroundings match its own: the copy is laid with a
// soft edge and its colours moved by the difference of the two grounds, so that no rim shows.
class Duplication {
public:
    // `picture` is CV_8UC3; `taken` (CV_8U, picture-sized) marks segments the copy must not land on.
    // Nothing when no free spot of matching ground lies beside the object.
    static std::optional<Edit> make(const cv::Mat& picture, const Region& region, const cv::Mat& taken,
                                    assetgen::Rng& rng);
};

} // namespace levelmaker::changes
