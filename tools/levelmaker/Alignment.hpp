#pragma once

#include "Image.hpp"

#include <cmath>
#include <optional>

namespace levelmaker {

// Where a point of the original photo lies in the changed one: changed = scale * turn(angle) * original
// + shift, in photo pixels with y down (pixel centres at +0.5); a positive angle (radians) turns the
// picture clockwise as it is seen.
struct Similarity {
    double scale = 1.0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    double angle = 0.0;

    bool identity() const { return scale == 1.0 && shiftX == 0.0 && shiftY == 0.0 && angle == 0.0; }
    // The changed photo's point for original point (x, y).
    void map(double x, double y, double& cx, double& cy) const {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        cx = scale * (c * x - s * y) + shiftX;
        cy = scale * (s * x + c * y) + shiftY;
    }
    // The same scale and angle with the shift that takes original point (x, y) to changed point (cx, cy).
    Similarity through(double x, double y, double cx, double cy) const {
        Similarity t = *this;
        t.shiftX = 0.0;
        t.shiftY = 0.0;
        double mx = 0.0;
        double my = 0.0;
        t.map(x, y, mx, my);
        t.shiftX = cx - mx;
        t.shiftY = cy - my;
        return t;
    }
};

// Registers a changed photo to its original: a direct (intensity-based), coarse-to-fine search over
// uniform scale, a small turn and shift that minimises the mean truncated grey difference, so the
// author's changes weigh no more than any other mismatch. It covers what phone editors do to a copy: a
// shift, a crop or a rescale of up to kMaxDeviation and a straightening turn of up to kMaxTurnDegrees,
// on top of any change of resolution.
class Alignment {
public:
    static constexpr double kMaxDeviation = 0.08;
    static constexpr double kMaxTurnDegrees = 2.5;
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
