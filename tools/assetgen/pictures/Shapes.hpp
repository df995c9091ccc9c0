#pragma once

#include "Painter.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace assetgen::shapes {

// Colours shared by the object drawings.
inline const Rgb kDark = Rgb::hex(0x3A2E39);
inline const Rgb kWhite = Rgb::hex(0xFFFDF7);
inline const Rgb kYellow = Rgb::hex(0xFFD447);
inline const Rgb kLeaf = Rgb::hex(0x5DBB4A);
inline const Rgb kStem = Rgb::hex(0x4E9A3C);
inline const Rgb kOrange = Rgb::hex(0xF59A2F);
inline const Rgb kPink = Rgb::hex(0xF7A8B8);
inline const Rgb kRed = Rgb::hex(0xE8524A);
inline const Rgb kBrown = Rgb::hex(0x9A6A43);
inline const Rgb kGlass = Rgb::hex(0xBFE6F5);
inline const Rgb kGrey = Rgb::hex(0x9AA3AE);

// Short path makers for the object drawings.
inline Painter::Path E(double x, double y, double rx, double ry) {
    return Painter::ellipsePath(x, y, rx, ry);
}
inline Painter::Path C(double x, double y, double r) {
    return Painter::circlePath(x, y, r);
}
inline Painter::Path R(double x, double y, double w, double h, double r = 0.0) {
    return Painter::rectPath(x, y, w, h, r);
}

// Closed polygon through the points.
inline Painter::Path poly(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<std::pair<double, double>> v(pts);
    return [v](cairo_t* cr) {
        cairo_new_sub_path(cr);
        for (const auto& [x, y] : v) {
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    };
}

// Open polyline (for strokes).
inline Painter::Path line(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<std::pair<double, double>> v(pts);
    return [v](cairo_t* cr) {
        cairo_move_to(cr, v.front().first, v.front().second);
        for (std::size_t i = 1; i < v.size(); ++i) {
            cairo_line_to(cr, v[i].first, v[i].second);
        }
    };
}

// Quadratic-looking curve from a to b bending through control point c.
inline Painter::Path curve(double ax, double ay, double cx, double cy, double bx, double by) {
    return [=](cairo_t* cr) {
        cairo_move_to(cr, ax, ay);
        cairo_curve_to(cr, ax + (cx - ax) * 2 / 3, ay + (cy - ay) * 2 / 3, bx + (cx - bx) * 2 / 3,
                       by + (cy - by) * 2 / 3, bx, by);
    };
}

// Star with rounded joins: n points, outer and inner radius.
inline Painter::Path star(double x, double y, int n, double outer, double inner,
                          double rotation = -M_PI / 2) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 2 * n; ++i) {
            const double r = i % 2 == 0 ? outer : inner;
            const double a = rotation + i * M_PI / n;
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
}

// A round cartoon eye with a highlight.
inline void eye(Painter& p, double x, double y, double r) {
    p.flat(C(x, y, r), kDark);
    p.flat(C(x - r * 0.35, y - r * 0.35, r * 0.38), kWhite);
}

// A leaf of the given length from (x, y) in the direction of `angle`.
inline void leaf(Painter& p, double x, double y, double len, double angle) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    p.blob(E(len / 2, 0, len / 2, len / 5), kLeaf, 1.5, false);
    cairo_restore(cr);
}

} // namespace assetgen::shapes
