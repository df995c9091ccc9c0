#pragma once

#include "engine/base/Math.hpp"

namespace stage::render {

// One piece of a sprite frame kept in parts (the border strips of a frame whose inside is transparent,
// stored without that inside): `rect`, texels of the sheet with a top-left origin, shown with its
// top-left corner `offset` texels right of and below the frame's top-left corner, one texel per texel.
struct FramePiece {
    Rect rect;
    Vec2 offset;
    bool operator==(const FramePiece&) const = default;
};

} // namespace stage::render
