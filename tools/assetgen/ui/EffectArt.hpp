#pragma once

#include "ImageSet.hpp"
#include "UiPainter.hpp"

namespace assetgen {

// Play-screen effects and marks: the found ring, the stars, the 3-2-1-GO numerals, the floating
// time texts, the free-tip flash, the finished/unfinished marks (atlas frames "pic/*.png") and the
// ten-frame star burst "ani_stars.png" (a standalone file, frames side by side).
class EffectArt {
public:
    void paint(ImageSet& frames, ImageSet& files) const;

    // A five-pointed star of outer radius r, gold when lit, grey otherwise.
    static void star(const UiPainter& p, double cx, double cy, double r, bool lit);

private:
    static void foundMark(Canvas& canvas);
    // A cross, the shape of a wrong touch, unlike the ring of a find.
    static void wrongMark(Canvas& canvas);
    static void countDown(Canvas& canvas, const char* text, const Rgba& fill);
    static void floatingText(Canvas& canvas, const char* text, const Rgba& fill);
    static void tipOpen(Canvas& canvas);
    static void starBurst(Canvas& canvas, int frames);
};

} // namespace assetgen
