#pragma once

#include "ImageSet.hpp"
#include "Palette.hpp"

namespace assetgen {

// Full-screen pictures, each a standalone file stretched to the window by the game: "game_bg.png"
// (behind play) and "home_bg.png" (750 x 1334, scaled to the window by the game), "level_bg.png"
// (1500 x 1334, shown unscaled and wide enough for any window) and "bg_rank.png", the dim backdrop of
// the exit dialog.
class BackgroundArt {
public:
    void paint(ImageSet& files) const;

    // A soft sky-to-ground scene with hills and clouds; also used by the loading picture.
    static void meadow(Canvas& canvas);
    // Diagonal stripes and dots over a vertical gradient.
    static void pattern(Canvas& canvas, const Rgba& top, const Rgba& bottom, const Rgba& ink);

private:
    static void cloud(cairo_t* cr, double x, double y, double s);
    static void dim(Canvas& canvas);
};

} // namespace assetgen
