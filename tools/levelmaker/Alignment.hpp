#pragma once

#include "Image.hpp"

#include <optional>

namespace levelmaker {

// Where a point of the original photo lies in the changed one: changed = scale * original + shift, in
// photo pixels with y down (pixel centres at +0.5).
struct Similarity {
    double scale = 1.0;
    double shiftX = 0.0;
    double shiftY = 0.0;

    bool identity() const { return scale == 1.0 && shiftX == 0.0 && shiftY == 0.0; }
};

// Registers a changed photo to its original: a direct (intensity-based), coarse-to-fine search over
// uniform scale and shift that minimises the mean truncated grey difference, so the author's changes
// weigh no more than any other mismatch. It covers what phone editors do to a copy: a shift, a crop or
// a rescale of up to kMaxDeviation, on top of any change of resolution.
class Alignment {
public:
    static constexpr double kMaxDeviation = 0.08;
    // Mean grey difference (0-255) of the best-matching 80 % of the pixels above which no alignment
    // explains the pair (re-saved JPEGs of one photo stay below 2), counted beyond what resampling the
    // original itself by the same transform leaves (finely detailed photos leave a few grey levels).
    static constexpr double kMaxResidual = 3.0;

    struct Result {
        Similarity transform;
        double residual = 0.0; // mean grey difference of the best-matching 80 % at the transform
    };

    // The best transform, or nothing when even the best leaves more than kMaxResidual. Pictures of
    // the same size that match as they are keep the identity.
    static std::optional<Result> estimate(const assetgen::Image& original, const assetgen::Image& changed);
};

} // namespace levelmaker
