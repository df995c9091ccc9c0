#pragma once

#include "ColourVision.hpp"
#include "JpegImage.hpp"
#include "OutlineContrast.hpp"
#include "rules/TouchArea.hpp"

#include <array>

namespace levelcheck {

// What a difference changes, as its pixels show it: the form (an object added, removed, moved, resized,
// mirrored or swapped, or a part of one), or only the colour with the outlines in place, either with a
// clear change of lightness or as a near-pure change of hue.
enum class ChangeKind { Shape, Lightness, Hue };

const char* kindName(ChangeKind kind);

// One difference as a viewer with one kind of vision sees it.
struct VisionMeasure {
    int changedPixels = 0;   // pixels of the square whose CIELAB dE76 is at least kChangedDeltaE
    double meanDeltaE = 0.0; // mean dE76 over those pixels (0 when there are none)
    OutlineMeasure outline;  // how sharply the change stands out (OutlineContrast)

    // Changed pixels times mean dE76: how much the difference stands out.
    double salience() const { return changedPixels * meanDeltaE; }
};

// The measures of one difference's 80 x 80 square, under every vision of kVisions.
struct Difference {
    std::array<VisionMeasure, kVisionCount> byVision;
    ChangeKind kind = ChangeKind::Shape;
    // log2 of how much less salient (normal vision) the difference is than a large high-contrast whole
    // object (kEasySalience); 0 is the easiest, each point halves the salience.
    double difficulty = 0.0;

    const VisionMeasure& under(Vision v) const { return byVision[static_cast<std::size_t>(v)]; }
    // How far above the visibility margin the difference stands for the viewer: by its colour, the
    // smallest of the ratios of changed pixels, mean dE76 and salience to their minimums; or by its
    // outline, the smaller of the ratios of outline step and outline salience to theirs, whichever is
    // higher. At least 1 is clearly visible.
    double margin(Vision v) const;
    double colourMargin(Vision v) const;
    double outlineMargin(Vision v) const;
    // The smallest colourMargin over every vision: what the generators draw to, with headroom, so a
    // generated change is carried by its colour alone and never needs its outline's help.
    double lowestColourMargin() const;
    bool visible(Vision v) const { return margin(v) >= 1.0; }
    // The vision under which the difference is nearest to the margin.
    Vision weakest() const;
};

// Measures differences between two pictures of the same size. Colour differences are CIE 1976 dE in
// CIELAB (D65), of the colours as each vision sees them (ColourVision).
class DifferenceMeasure {
public:
    static constexpr int kHalfSquare = spotdiff::rules::TouchArea::kDefaultSize / 2;
    // A pixel has changed for a viewer when its colour moved by at least this much; JPEG noise stays below.
    static constexpr double kChangedDeltaE = 12.0;
    // The bar for what players find when they look for it, at the size they see it (the picture is
    // shown at about one design point per pixel on a phone). Anchored on CIE dE76: about 2.3 is just
    // noticeable side by side and above 5 two colours read as different; a changed pixel moves by
    // kChangedDeltaE. A difference is findable when at least this many pixels changed (a blob of about
    // 9 x 9 px, some 8 minutes of arc at reading distance) ...
    static constexpr int kMinVisiblePixels = 78;
    // ... by at least this much on average, over five times the just-noticeable step (a colour change,
    // whose outlines stay in place, needs more: its colour carries the whole difference) ...
    static constexpr double kMinMeanDeltaE = 13.0;
    static constexpr double kMinColourMeanDeltaE = 19.5;
    // ... and with at least this salience, so a faint change cannot pass on size alone, nor a tiny one on
    // contrast alone.
    static constexpr double kMinSalience = 7800.0;
    // A change with a sharp outline is findable with less colour inside it: when its outline steps by at
    // least this much (dE76, after the ground's texture hides what it can; over 2.5 times the just-noticeable
    // step, where two colours side by side read as different) and it has the salience above, counting
    // every pixel that moved by OutlineContrast::kFloorDeltaE.
    static constexpr double kMinOutlineStep = 3.5;
    // The built-in levels are drawn to be seen at a glance by every viewer: a margin this far above the
    // bar (each of the bar's numbers is 0.65 of what they were drawn to).
    static constexpr double kAtAGlance = 1.0 / 0.65;
    // Salience of a large, high-contrast whole-object change (about 2600 pixels at dE 50): difficulty 0.
    static constexpr double kEasySalience = 131072.0;

    // The square of half-size kHalfSquare around (cx, cy), picture pixels with y down, clipped to the
    // pictures (a square wholly outside them measures as no change). Both pictures must have the same
    // size.
    static Difference measure(const JpegImage& top, const JpegImage& bottom, int cx, int cy);
    // The same over a touch area of half-size halfW x halfH.
    static Difference measure(const JpegImage& top, const JpegImage& bottom, int cx, int cy, int halfW,
                              int halfH);
    // How busy a picture is: the fraction of its pixels on a lightness edge, in [0, 1].
    static double clutter(const JpegImage& image);
};

} // namespace levelcheck
