#pragma once

#include "ImageSet.hpp"
#include "Palette.hpp"

namespace assetgen {

// Full-screen pictures, each a standalone file the game scales uniformly to cover the window, cropping
// what a window of another shape does not show: "game_bg.png" (behind play), "home_bg.png" (750 x 1334),
// "level_bg.png" (1500 x 1334) and "bg_rank.png", the dim backdrop of the exit dialog. What matters
// stays in the middle 76 % of the width and 75 % of the height, which every shape from 4:3 to 21:9 shows.
class BackgroundArt {
public:
    void paint(ImageSet& files) const;

    // A soft sky-to-ground scene with hills and clouds, the sun centred at (sunX, sunY) pixels from the
    // top-left; also used by the loading picture.
    static void meadow(Canvas& canvas, double sunX, double sunY);
    // Diagonal stripes and dots over a vertical gradient.
    static void pattern(Canvas& canvas, const Rgba& top, const Rgba& bottom, const Rgba& ink);

private:
    static void cloud(cairo_t* cr, double x, double y, double s);
    static void dim(Canvas& canvas);
};

} // namespace assetgen
