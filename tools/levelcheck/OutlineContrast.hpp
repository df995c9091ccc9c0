#pragma once

#include "ColourVision.hpp"
#include "JpegImage.hpp"

#include <array>

namespace levelcheck {

// How sharply a change stands out from its surroundings, for one vision.
struct OutlineMeasure {
    // The change's outline step: the kOutlinePixels-th strongest step of the difference field across
    // kStepReach px, in dE76, divided by how much the original's own texture there hides it.
    double step = 0.0;
    // Sum of the dE76 of the pixels that moved by at least kFloorDeltaE: how much of the change there is.
    double salience = 0.0;
};

// People see a sharp new edge long before the colour inside it has moved far: a flat patch of sky
// shifted by dE 6 reads as a square at once, while the same shift feathered into its surroundings or
// scattered as noise does not. This measures the change as a field, the per-pixel CIELAB difference of
// the two pictures plus the difference of their local contrast (so a fill that only smooths a textured
// patch in the same colour counts), smoothed over kBlur px so JPEG noise averages out; its outline is
// where that field steps. The step is divided by 1 + texture / kMaskTexture, texture being the
// original's mean CIELAB gradient around the pixel, since a busy ground hides an edge that a plain one
// shows (and a picture a fraction of a pixel out of line only differs along the edges it already has).
class OutlineContrast {
public:
    static constexpr int kBlur = 5;      // side of the box the difference field is averaged over
    static constexpr int kStepReach = 3; // the step at a pixel compares the field this far either side
    static constexpr int kOutlinePixels = 78;
    static constexpr double kMaskTexture = 8.0;
    static constexpr double kFloorDeltaE = 2.3;
    // Weight of the original's own step along the same line in what hides the change's step.
    static constexpr double kOwnEdgeWeight = 1.0;
    // Weight of the local-contrast difference beside the colour difference: the local contrast is
    // measured as a gradient (dE76 per px, the mean over both axes); the grain a viewer sees is the step
    // from one pixel to the next, about twice that.
    static constexpr double kContrastWeight = 2.0;

    // The measure over columns x0 .. x1 - 1 and rows y0 .. y1 - 1 (clipped to the pictures, which must
    // have the same size), for every vision of kVisions.
    static std::array<OutlineMeasure, kVisionCount> measure(const JpegImage& top, const JpegImage& bottom,
                                                            int x0, int y0, int x1, int y1);
};

} // namespace levelcheck
