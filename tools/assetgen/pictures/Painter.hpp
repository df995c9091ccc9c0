#pragma once

#include "Rgb.hpp"

#include <cairo.h>
#include <functional>

namespace assetgen {

// Cartoon drawing helpers over a Cairo context: flat fills with a soft shadow and highlight, and outlines
// in a darker shade of the fill. Objects are drawn in a scaled unit space; `unit` is the number of
// pixels per user unit, so outline widths stay in pixels whatever the scale.
class Painter {
public:
    using Path = std::function<void(cairo_t*)>;

    explicit Painter(cairo_t* cr) : m_cr(cr) {}

    cairo_t* cr() const { return m_cr; }
    double unit() const { return m_unit; }
    void setUnit(double unit) { m_unit = unit; }

    // Shaded fill plus outline of the given width in pixels (0 for none).
    void blob(const Path& path, const Rgb& fill, double outline = 2.0, bool highlight = true);
    // Plain fill.
    void flat(const Path& path, const Rgb& fill, double alpha = 1.0);
    // Stroke with round caps and joins; width in pixels.
    void stroke(const Path& path, const Rgb& colour, double width, double alpha = 1.0);

    static void ellipse(cairo_t* cr, double x, double y, double rx, double ry);
    static void circle(cairo_t* cr, double x, double y, double r) { ellipse(cr, x, y, r, r); }
    static void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static Path ellipsePath(double x, double y, double rx, double ry);
    static Path circlePath(double x, double y, double r) { return ellipsePath(x, y, r, r); }
    static Path rectPath(double x, double y, double w, double h, double r);

private:
    void setColour(const Rgb& c, double alpha = 1.0) const;

    cairo_t* m_cr;
    double m_unit = 1.0;
};

} // namespace assetgen
