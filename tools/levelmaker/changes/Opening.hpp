#pragma once

#include "Segmenter.hpp"

#include <opencv2/core.hpp>

namespace levelmaker::changes {

// Tells an opening from an object: a gap in something (a lattice's holes, the slits of a pallet) that
// shows the ground behind it, or a dark hollow in one object whose material closes round it. An opening
// has no shape of its own: moved, mirrored, resized or copied it makes an impossible thing; it may only
// be closed over.
class Opening {
public:
    // Beyond the segment's edge (kEdge px), its near ring reaches kNear px and its far band kFarFrom..kFar
    // px.
    static constexpr int kEdge = 1;
    static constexpr int kNear = 5;
    static constexpr int kFarFrom = 10;
    static constexpr int kFar = 60;
    // A pixel within kSameColour (CIELAB dE76) of the segment's mean colour is of its colour.
    static constexpr double kSameColour = 20.0;
    // Seen through: its colour on no more than kMaxNearShare of the near ring (something else closes
    // round it) and on at least kMinFarShare of the far band (the same ground shows past that thing).
    static constexpr double kMaxNearShare = 0.1;
    static constexpr double kMinFarShare = 0.2;
    // A hollow: in shade, no lighter than kHollowLightness L* and greyer than kHollowSaturation (a
    // painted thing is bolder), its colour nowhere on its near ring (kMaxNearShare), at least
    // kHollowDepth L* darker than that ring, and the ring one material, its pixels on average within
    // kOneMaterial (CIELAB dE76) of their mean.
    static constexpr double kHollowLightness = 35.0;
    static constexpr double kHollowSaturation = 0.45;
    static constexpr double kHollowDepth = 30.0;
    static constexpr double kOneMaterial = 12.0;

    // `picture` is CV_8UC3, the photo the region was found in.
    static bool isOpening(const cv::Mat& picture, const Region& region);
};

} // namespace levelmaker::changes
