#pragma once

#include "Edit.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

#include <optional>

namespace levelmaker::changes {

// Takes a segment away (Remove) or a thin part of something (DeletePart): the hole it leaves, grown
// past its soft edge or outline and taking the thin parts hanging from it (and, for a removed object, its
// shadow), is filled from the ground around it.
class Removal {
public:
    // `picture` is CV_8UC3. Nothing when no growth of the segment is ringed by plain ground.
    static std::optional<Edit> make(EditKind kind, const cv::Mat& picture, const Region& region);

    // The hole (CV_8U, area-sized) to fill for taking the segment away from `original`, the picture's
    // `area`; nothing when no growth of it is ringed by plain ground alone. `alone` holds the ring to
    // plain ground outright, not to the ground further out: an object laid back moved or resized must
    // stand on one ground, not against another object (a body it hangs from) that goes on beyond the ring.
    // `shadow` takes the shadow the object casts on that ground with it.
    static std::optional<cv::Mat> holeFor(const cv::Mat& original, const Region& region, const cv::Rect& area,
                                          bool alone = false, bool shadow = false);
};

} // namespace levelmaker::changes
