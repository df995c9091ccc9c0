#pragma once

#include "engine/base/Math.hpp"

namespace stage::scene {

// How a node of a screen relates to the visible window. Screens are laid out in a design band (the
// content size of their root) that the game centres in the window; on windows of another shape the
// band leaves strips above and below (tall phones) or beside it (pads).
// - None: the node stays where its parent puts it (the default).
// - Band: the node is a screen root; its content rectangle is the band its edge nodes measure from
//   (the layout reader marks every layout's root so).
// - Cover: the node reaches to every edge of the window. A sprite is scaled uniformly, keeping its
//   aspect, to the smallest size that covers the window (it is meant to be centred in the band, and
//   its own scale is then not used); a panel's backdrop and touch blocking grow to the whole window
//   while the panel's centre lies inside it (a panel moved out of the window to hide stays hidden).
// - Top / Bottom: the node keeps its distance from the band's top (bottom) edge measured from the
//   window's top (bottom) edge, inside the safe area. A Top node never goes below its place in the
//   band, though: where the window has less height to spare above the band than the top inset (a
//   16:9 phone or a pad showing a status bar), it keeps its place and reaches into the reserved
//   strip. The move is applied in the node's parent space, so the parents between the node and its
//   band root are meant to be unscaled.
enum class WindowFit { None, Band, Cover, Top, Bottom };

// What the display reserves at its top (status bar, notch) and bottom (home indicator), in the
// unit of the caller: frame pixels on the Director's setter, design points on its getter.
struct SafeAreaInsets {
    float top = 0.f;
    float bottom = 0.f;
    constexpr bool operator==(const SafeAreaInsets&) const = default;
};

// The geometry of WindowFit, free of any node, for the Node and the panels that use it.
class WindowPlacement {
public:
    // The move, in the band's units, of a Top or Bottom node of a band `bandHeight` high centred in a
    // window `visible` big with `safe` insets (design points). Zero for the other fits.
    static Vec2 edgeOffset(WindowFit fit, float bandHeight, Size visible, SafeAreaInsets safe);
    // The uniform scale that makes `content` cover `visible`; 1 for an empty content.
    static float coverScale(Size content, Size visible);
    // `rect` (world space) grown to cover the window (0, 0)-(visible) while its centre lies inside
    // the window; `rect` unchanged otherwise.
    static Rect coverRect(Rect rect, Size visible);
};

} // namespace stage::scene
