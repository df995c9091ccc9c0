#pragma once

#include "ObjectLibrary.hpp"
#include "Painter.hpp"
#include "rules/PictureSize.hpp"

#include <functional>
#include <vector>

namespace assetgen {

constexpr int kPictureWidth = spotdiff::rules::PictureSize::kWidth;
constexpr int kPictureHeight = spotdiff::rules::PictureSize::kHeight;

// Axis-aligned box in picture pixels, y down.
struct Box {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    bool overlaps(const Box& o, double gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
    Box united(const Box& o) const;
};

// One placed object. `size` is its height in pixels; `x`, `y` its centre.
struct Item {
    Kind kind = Kind::Flower;
    double x = 0.0;
    double y = 0.0;
    double size = 30.0;
    Rgb colour;
    bool mirrored = false;
    bool candidate = true; // small and unobstructed enough to become a difference
    int zone = 0;          // objects placed together (on one shelf, in the sky) share a zone
    bool altered = false;  // drawn with its part changed (KindInfo::part)

    // Extent including the outline.
    Box box() const;
    void draw(Painter& p) const;
};

enum class Theme {
    Meadow,
    Farm,
    Garden,
    Forest,
    Beach,
    Underwater,
    City,
    Market,
    Kitchen,
    Bedroom,
    Space,
    Winter,
    Pond,
    Playground,
    Night,
};
constexpr int kThemeCount = 15;

// A picture before any difference: a backdrop painted first, then the objects in order. Objects never
// overlap one another, so none hides a later difference.
struct Scene {
    Theme theme = Theme::Meadow;
    // Share of the theme's usual number of scattered objects to place: below 1 a sparse scene, above 1 a
    // crowded one.
    double clutter = 1.0;
    std::function<void(Painter&)> backdrop;
    std::vector<Item> items;
};

} // namespace assetgen
