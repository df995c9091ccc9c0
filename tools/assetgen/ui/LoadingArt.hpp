#pragma once

#include "ImageSet.hpp"

namespace assetgen {

// The loading screen and the bars, all standalone files: "Loading.png" (750 x 1334 background),
// "Loading1.png" (the bar's track) and "Loading2.png" (its fill, the track's length minus the border),
// and the relay time bar "time_bar.png", a light bar the game tints from green to red.
// The loading bar is drawn upright: the game turns it by -90 degrees (a quarter anticlockwise) into a
// horizontal bar that fills from its top end, which then reads left to right. The background keeps
// its title and sun inside the part every window shape shows, clear of the bar in the middle.
class LoadingArt {
public:
    static constexpr int kTrackLength = 600;
    static constexpr int kTrackThickness = 60;
    static constexpr int kBorder = 8;

    void paint(ImageSet& files) const;

private:
    static void background(Canvas& canvas);
    static void track(Canvas& canvas);
    static void fill(Canvas& canvas);
    static void timeBar(Canvas& canvas);
};

} // namespace assetgen
