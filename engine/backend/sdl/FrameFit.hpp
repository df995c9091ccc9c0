#pragma once

#include "engine/base/Math.hpp"

namespace stage::backend::sdl {

// Where a frame of fixed pixel size sits inside a drawable of another size: scaled uniformly so
// the whole frame is visible, centred, with bars on the sides that do not match. Both spaces have
// their origin at the top-left corner, y down.
class FrameFit {
public:
    FrameFit() = default;
    FrameFit(Size framePixels, Size outputPixels);

    // The frame's rectangle in output pixels (origin top-left).
    Rect frameRect() const { return m_rect; }
    // Output pixels per frame pixel.
    float scale() const { return m_scale; }

    Vec2 frameToOutput(Vec2 framePixel) const;
    Vec2 outputToFrame(Vec2 outputPixel) const;

    // A window size (in screen units) for a frame of `framePixels`: the frame itself when it fits in
    // `usable` less `margin` on every side, otherwise the frame scaled down uniformly until it does.
    // Never smaller than 1 x 1.
    static Size windowSizeFor(Size framePixels, Size usable, float margin);
    // The frame a window of `outputPixels` asks for once resized: `framePixels` with its height kept
    // and its width (whole pixels) taken to the output's aspect, so the game fills the window with no
    // bars. The frame itself when the widths differ by less than one output pixel (a window fitted to
    // the display rounds its size) or either size is empty.
    static Size frameFollowing(Size framePixels, Size outputPixels);

private:
    Rect m_rect;
    float m_scale = 1.f;
};

} // namespace stage::backend::sdl
