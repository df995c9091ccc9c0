#pragma once

#include "Edit.hpp"
#include "Rng.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

#include <optional>

namespace levelmaker::changes {

// Gives a whole object of its own colour one new hue: its hues are drawn together round the new one
// (an object shaded across two hues does not come out two colours), saturation and value (texture,
// shading) kept, with a one-pixel soft edge. Of a few turns of hue, the one the viewer who sees it
// least sees best (the checker's measure under every simulated vision) is taken; when none is seen by
// all, the object is also made lighter or darker as a whole.
class Recolouring {
public:
    // A segment this saturated (HSV, 0..1) shows a change of hue.
    static constexpr double kMinSaturation = 0.2;
    // A long narrow segment this far in hue from its surroundings is a stripe or a letter of its own
    // colour; nearer, it is a lit or shaded streak of the surface it lies on.
    static constexpr double kThinHueApart = 60.0;
    // ... and its own hue may go on around hardly any of its ring: a stalk or a streak running on past
    // the segment (into the grass it grows from) shows there that it is cut from something longer.
    static constexpr double kThinSameHue = 0.04;

    // `picture` is CV_8UC3. Nothing when the segment is no whole object of its own colour.
    static std::optional<Edit> make(const cv::Mat& picture, const Region& region, assetgen::Rng& rng);
};

} // namespace levelmaker::changes
