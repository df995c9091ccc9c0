#pragma once

#include "Painter.hpp"
#include "Rgb.hpp"

namespace assetgen {

// Large scenery pieces that stay the same in both pictures of a pair. Coordinates in picture pixels;
// `base` is the y of the ground line an object stands on.
class Backdrop {
public:
    static void gradient(Painter& p, double y0, double y1, const Rgb& top, const Rgb& bottom);
    static void band(Painter& p, double y0, double y1, const Rgb& colour);
    // Ground whose top edge rolls gently around y.
    static void rollingGround(Painter& p, double y, double amplitude, double phase, const Rgb& colour);
    static void hill(Painter& p, double cx, double base, double rx, double ry, const Rgb& colour);
    static void cloud(Painter& p, double cx, double cy, double w, const Rgb& colour);
    static void tree(Painter& p, double x, double base, double h, const Rgb& crown);
    static void pine(Painter& p, double x, double base, double h, const Rgb& colour, bool snow);
    static void house(Painter& p, double x, double base, double w, double h, const Rgb& wall,
                      const Rgb& roof);
    static void fence(Painter& p, double x0, double x1, double base, double h, const Rgb& colour);
    static void waves(Painter& p, double y, double amplitude, double wavelength, const Rgb& colour);
    static void building(Painter& p, double x, double base, double w, double h, const Rgb& colour);
    static void stripes(Painter& p, double y0, double y1, double width, const Rgb& a, const Rgb& b);
    static void shelf(Painter& p, double x, double y, double w, const Rgb& colour);
    static void table(Painter& p, double x, double y, double w, double h, const Rgb& top, const Rgb& legs);
    static void sparkle(Painter& p, double x, double y, double r, const Rgb& colour);
};

} // namespace assetgen
