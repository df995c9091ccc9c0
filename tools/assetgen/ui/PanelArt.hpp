#pragma once

#include "ImageSet.hpp"

namespace assetgen {

// Frames that hold other things: the panel cards, the 606 x 566 picture-box frame (transparent inside,
// so a 590 x 550 picture centred in it shows whole), the level-list item, the tip count-down badge,
// the time-bar frame and the plate behind the star bar.
class PanelArt {
public:
    void paint(ImageSet& frames) const;

private:
    static void pictureFrame(Canvas& canvas);
    static void levelItem(Canvas& canvas);
    static void timeFrame(Canvas& canvas);
    static void plate(Canvas& canvas, double alpha);
};

} // namespace assetgen
