#pragma once

#include "ImageSet.hpp"

namespace assetgen {

// The web page's icons: the game's mark (two stacked picture cards, the lower one ringed where it
// differs, under a magnifier) on the loading screen's sky, as "icon-<size>.png" at the sizes phones
// and browsers ask for (32 for the tab, 180 for the home screen of one phone family, 192 and 512 for
// the others' install prompt) and "icon-maskable-512.png", whose mark keeps inside the middle 80%
// safe zone and whose sky runs to the edges, so a launcher may cut any shape from it.
class WebIconArt {
public:
    static constexpr int kSizes[] = {32, 180, 192, 512};
    static constexpr int kMaskableSize = 512;

    void paint(ImageSet& files) const;

    // Draws the icon into a square canvas. `maskable` fills the square and shrinks the mark into the
    // safe zone; otherwise the sky is a rounded square with a small margin.
    static void icon(Canvas& canvas, bool maskable);
};

} // namespace assetgen
