/*
 * Paints scenery such as ground, trees, houses and furniture from a few positions and sizes in
 * picture pixels. The functions hold no state and leave their marks on the Painter in the order
 * they are called, so a scene has to paint from back to front. Most build a path and hand it to
 * blob, flat or stroke, while gradient talks to cairo directly. Proportions are mostly fractions
 * of the size passed in, so a piece scales as a whole. Randomness enters through spots alone,
 * whose result is meant to be drawn later by tufts or specks.
 */
#include "Backdrop.hpp"
#include "Scene.hpp"
#include "Shapes.hpp"

#include <cmath>

namespace assetgen {

using namespace shapes;

void Backdrop::gradient(Painter& p, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_t* cr = p.cr();
    // The gradient line is vertical, from y0 to y1, so the end colours fall exactly on the
    // rectangle's upper and lower edges.
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(pat, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pat, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, y0, kPictureWidth, y1 - y0);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up just the one from the create call.
    // Without it each gradient would leak a pattern.
    cairo_pattern_destroy(pat);
}

void Backdrop::band(Painter& p, double y0, double y1, const Rgb& colour) {
    p.flat(R(0, y0, kPictureWidth, y1 - y0), colour);
}

// The shape runs 10 pixels past the sides and the bottom, which keeps its outline there out of the
// picture and leaves the rolling top edge visible. One full wave is 2 * pi * 90, about 565 pixels;
// phase shifts it sideways in radians.
void Backdrop::rollingGround(Painter& p, double y, double amplitude, double phase, const Rgb& colour) {
    auto path = [=](cairo_t* cr) {
        cairo_move_to(cr, -10, kPictureHeight + 10);
        for (int x = -10; x <= kPictureWidth + 10; x += 10) {
            cairo_line_to(cr, x, y + amplitude * std::sin(x / 90.0 + phase));
        }
        cairo_line_to(cr, kPictureWidth + 10, kPictureHeight + 10);
        cairo_close_path(cr);
    };
    p.blob(path, colour, 2.5, false);
}

void Backdrop::hill(Painter& p, double cx, double base, double rx, double ry, const Rgb& colour) {
    p.blob(
        [=](cairo_t* cr) {
            cairo_move_to(cr, cx - rx, base);
            cairo_curve_to(cr, cx - rx * 0.6, base - ry * 1.3, cx + rx * 0.6, base - ry * 1.3, cx + rx, base);
            cairo_close_path(cr);
        },
        colour, 2.5, false);
}

// Three circles of different sizes sit on a rounded bar. None dips below the bar's lower edge at
// cy + 0.75u, so the base stays flat. For w = 120, u is 40 and the cloud spans about 114 pixels.
void Backdrop::cloud(Painter& p, double cx, double cy, double w, const Rgb& colour) {
    const double u = w / 3.0;
    p.blob(
        [=](cairo_t* cr) {
            Painter::circle(cr, cx - u * 0.9, cy + u * 0.2, u * 0.55);
            Painter::circle(cr, cx - u * 0.25, cy - u * 0.15, u * 0.75);
            Painter::circle(cr, cx + u * 0.6, cy, u * 0.6);
            Painter::roundRect(cr, cx - u * 1.4, cy, u * 2.8, u * 0.75, u * 0.37);
        },
        colour, 2, false);
}

void Backdrop::tree(Painter& p, double x, double base, double h, const Rgb& crown) {
    const Rgb bark = Rgb::hex(0x9A6A43);
    p.blob(poly({{x - h * 0.07, base},
                 {x - h * 0.045, base - h * 0.5},
                 {x + h * 0.045, base - h * 0.5},
                 {x + h * 0.07, base}}),
           bark, 2, false);
    // The crown's centre and radius are repeated in fillCrown in CountryScenes.cpp, which hangs
    // fruit and birds there; change both together. The crown reaches down to 0.32h above the base
    // while the trunk rises to 0.5h, so the trunk's top stays hidden.
    const double cy = base - h * 0.62;
    const double r = h * 0.3;
    p.blob(
        [=](cairo_t* cr) {
            Painter::circle(cr, x - r * 0.6, cy + r * 0.2, r * 0.7);
            Painter::circle(cr, x + r * 0.6, cy + r * 0.2, r * 0.7);
            Painter::circle(cr, x, cy - r * 0.35, r * 0.8);
            Painter::circle(cr, x, cy + r * 0.3, r * 0.7);
        },
        crown, 2.5, false);
}

void Backdrop::pine(Painter& p, double x, double base, double h, const Rgb& colour, bool snow) {
    p.blob(R(x - h * 0.05, base - h * 0.15, h * 0.1, h * 0.15), Rgb::hex(0x8A5A3B), 2, false);
    // Three tiers are stacked from the bottom up, each narrower, lighter and painted over the tip
    // of the one below. For h = 100 the lowest spans 12 to 65 above the base and the highest 56 to
    // 105, so the tree ends slightly taller than h.
    for (int i = 0; i < 3; ++i) {
        const double top = base - h * (0.55 + 0.2 * i);
        const double bottom = base - h * (0.12 + 0.22 * i);
        const double half = h * (0.32 - 0.07 * i);
        const Rgb c = colour.lighter(0.06 * i);
        p.blob(poly({{x - half, bottom}, {x + half, bottom}, {x, top - h * 0.1}}), c, 2, false);
        if (snow) {
            p.flat(poly({{x - half * 0.35, top + h * 0.05},
                         {x + half * 0.35, top + h * 0.05},
                         {x, top - h * 0.09}}),
                   Rgb::hex(0xFFFFFF), 0.95);
        }
    }
}

// Here x is the centre of the wall, unlike building, where it is the left edge. The roof overhangs
// by 12 pixels on both sides and overlaps the wall by 2 so that no sky shows between them.
void Backdrop::house(Painter& p, double x, double base, double w, double h, const Rgb& wall,
                     const Rgb& roof) {
    p.blob(R(x - w / 2, base - h, w, h, 3), wall, 2.5, false);
    p.blob(poly({{x - w / 2 - 12, base - h + 2}, {x + w / 2 + 12, base - h + 2}, {x, base - h - w * 0.45}}),
           roof, 2.5, false);
    p.blob(R(x - w * 0.11, base - h * 0.42, w * 0.22, h * 0.42, 4), Rgb::hex(0x9A6A43), 2, false);
    p.flat(C(x + w * 0.06, base - h * 0.2, 2.2), Rgb::hex(0xFFD447));
}

void Backdrop::fence(Painter& p, double x0, double x1, double base, double h, const Rgb& colour) {
    p.blob(R(x0, base - h * 0.75, x1 - x0, h * 0.14, 2), colour.darker(0.05), 1.5, false);
    p.blob(R(x0, base - h * 0.4, x1 - x0, h * 0.14, 2), colour.darker(0.05), 1.5, false);
    // Pickets are 12 wide and start every 26 pixels, leaving gaps of 14. The bound lets the last
    // one end less than 4 pixels past x1: from 0 to 590 the last starts at 576 and ends at 588.
    // They follow the rails so that they stand in front.
    for (double x = x0 + 4; x < x1 - 8; x += 26) {
        p.blob(poly({{x, base},
                     {x, base - h * 0.85},
                     {x + 6, base - h},
                     {x + 12, base - h * 0.85},
                     {x + 12, base}}),
               colour, 1.5, false);
    }
}

// The wavelength is a divisor and must not be zero. The line starts and ends outside the picture,
// so its ends aren't seen.
void Backdrop::waves(Painter& p, double y, double amplitude, double wavelength, const Rgb& colour) {
    p.stroke(
        [=](cairo_t* cr) {
            cairo_move_to(cr, -10, y);
            for (double x = -10; x <= kPictureWidth + 10; x += 4) {
                cairo_line_to(cr, x, y + amplitude * std::sin(x * 2 * M_PI / wavelength));
            }
        },
        colour, 2.5, 0.8);
}

void Backdrop::building(Painter& p, double x, double base, double w, double h, const Rgb& colour) {
    // The wall goes 4 pixels below the base, matching its corner radius, so the ground line meets
    // straight sides instead of rounded corners.
    p.blob(R(x, base - h, w, h + 4, 4), colour, 2.5, false);
    p.flat(R(x - 3, base - h - 6, w + 6, 9, 3), colour.darker(0.2));
}

void Backdrop::stripes(Painter& p, double y0, double y1, double width, const Rgb& a, const Rgb& b) {
    band(p, y0, y1, a);
    // Colour a already fills the band, so b is painted on alternate stripes: a width of 40 puts b
    // at 0 to 40 and 80 to 120. The width must be positive, or x would not advance and the loop
    // would not end.
    for (double x = 0; x < kPictureWidth; x += 2 * width) {
        p.flat(R(x, y0, width, y1 - y0), b);
    }
}

void Backdrop::shelf(Painter& p, double x, double y, double w, const Rgb& colour) {
    p.blob(R(x, y, w, 10, 2), colour, 2, false);
    p.blob(poly({{x + 12, y + 10}, {x + 26, y + 10}, {x + 12, y + 24}}), colour.darker(0.1), 1.5, false);
    p.blob(poly({{x + w - 12, y + 10}, {x + w - 26, y + 10}, {x + w - 12, y + 24}}), colour.darker(0.1), 1.5,
           false);
}

void Backdrop::table(Painter& p, double x, double y, double w, double h, const Rgb& top, const Rgb& legs) {
    // The legs start 8 pixels inside the 16-pixel top and end at y + h. Painting the top last
    // hides the joints.
    p.blob(R(x + 14, y + 8, 14, h - 8, 3), legs, 2, false);
    p.blob(R(x + w - 28, y + 8, 14, h - 8, 3), legs, 2, false);
    p.blob(R(x, y, w, 16, 5), top, 2.5, false);
}

void Backdrop::tufts(Painter& p, const std::vector<std::pair<double, double>>& spots, const Rgb& colour) {
    for (const auto& [x, y] : spots) {
        // The init-captures copy the two structured bindings into ordinary members, since
        // capturing such names directly isn't accepted by every language standard.
        p.stroke(
            [x = x, y = y](cairo_t* cr) {
                cairo_move_to(cr, x - 6, y - 5);
                cairo_line_to(cr, x - 2, y + 2);
                cairo_line_to(cr, x, y - 8);
                cairo_line_to(cr, x + 2, y + 2);
                cairo_line_to(cr, x + 6, y - 5);
            },
            colour, 2, 0.8);
    }
}

void Backdrop::specks(Painter& p, const std::vector<std::pair<double, double>>& spots, const Rgb& colour,
                      double radius) {
    for (const auto& [x, y] : spots) {
        p.flat(E(x, y, radius * 1.4, radius), colour, 0.7);
    }
}

std::vector<std::pair<double, double>> Backdrop::spots(Rng& rng, int count, double x0, double y0, double x1,
                                                       double y1) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < count; ++i) {
        // x is drawn in its own statement because the order of evaluating function arguments is
        // unspecified. With both calls inside emplace_back, the same seed could give different
        // spots under another compiler.
        const double x = rng.real(x0, x1);
        out.emplace_back(x, rng.real(y0, y1));
    }
    return out;
}

void Backdrop::sparkle(Painter& p, double x, double y, double r, const Rgb& colour) {
    p.flat(star(x, y, 4, r, r * 0.3), colour, 0.9);
}

} // namespace assetgen
