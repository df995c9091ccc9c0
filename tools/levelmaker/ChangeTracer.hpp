#pragma once

#include "Image.hpp"

#include <vector>

namespace levelmaker {

// A box of picture pixels (origin top-left, y down), edges inclusive.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    Box merged(const Box& o) const;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
    // Empty pixels between the boxes on the wider-apart axis (0 when they touch or overlap).
    int gap(const Box& o) const;
};

// One change the tracer found: the box of its traced pixels and how many of them changed clearly.
struct TracedChange {
    Box box;
    int strongPixels = 0;
};

// A region changed too slightly to count: its box and the strongest 3 x 3 mean dE in it.
struct FaintChange {
    Box box;
    double peakDeltaE = 0.0;
    double margin = 0.0; // the visibility measure's margin, once a finder has measured it (0: not)
};

struct Trace {
    std::vector<TracedChange> changes; // clear changes, top to bottom as first met
    int faintSpots = 0;                // traced regions too slight to count (noise, faint marks)
    std::vector<FaintChange> faint;    // visible but too faint to count, away from every clear change
};

// Finds where two pictures of the same size differ as people see it: a pixel is traced when the 3 x 3
// mean of its CIELAB dE76 (normal vision) reaches kTraceDeltaE, so a hue swap of equal lightness counts
// as much as a change of lightness. An 8-connected region of traced pixels is a clear change when its
// strongest mean reaches kPeakDeltaE and at least kMinStrongPixels of its pixels moved by the checker's
// changed-pixel distance; clear changes whose pixels come within kJoinGap px of each other are one change
// (the parts of one edited object). A region where the 7 x 7 mean dE reaches kFaintDeltaE (about what
// people just notice on a patch) over at least kMinFaintPixels, and no clear change lies, is a faint
// change: reported, never a difference.
class ChangeTracer {
public:
    static constexpr double kTraceDeltaE = 7.0;
    static constexpr double kPeakDeltaE = 14.0;
    static constexpr int kMinStrongPixels = 12;
    static constexpr int kJoinGap = 8;
    static constexpr double kFaintDeltaE = 2.3;
    static constexpr int kMinFaintPixels = 150;

    static Trace trace(const assetgen::Image& a, const assetgen::Image& b);
    // The regions of `marks` whose pixels are light (a hand-drawn white island on black each), as boxes.
    static std::vector<Box> islands(const assetgen::Image& marks);
};

} // namespace levelmaker
