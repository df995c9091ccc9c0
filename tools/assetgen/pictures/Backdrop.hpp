#pragma once

#include "Painter.hpp"
#include "Rgb.hpp"
#include "Rng.hpp"

#include <utility>
#include <vector>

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
    // Little grass blades at the given spots.
    static void tufts(Painter& p, const std::vector<std::pair<double, double>>& spots, const Rgb& colour);
    // Small flat pebbles or sand specks at the given spots.
    static void specks(Painter& p, const std::vector<std::pair<double, double>>& spots, const Rgb& colour,
                       double radius);
    // Random spots inside a box, for tufts and specks.
    static std::vector<std::pair<double, double>> spots(Rng& rng, int count, double x0, double y0, double x1,
                                                        double y1);
    static void sparkle(Painter& p, double x, double y, double r, const Rgb& colour);
};

} // namespace assetgen
