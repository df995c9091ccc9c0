#pragma once

#include "Painter.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace assetgen::shapes {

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

} // namespace assetgen::shapes
