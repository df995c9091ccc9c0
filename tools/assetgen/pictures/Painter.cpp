/*
 * Draws cartoon shapes on a Cairo context from path callbacks, which only add an outline to the
 * context and leave the painting to the caller. The drawing methods clear the current path, run
 * the callback, set a colour and then fill or stroke; the shaded one runs it several times, so a
 * callback must give the same shape on each run. Widths in pixels are divided by m_unit, which has
 * to match the scale in force on the context, since nothing here applies that scale.
 */
#include "Painter.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

void Painter::setColour(const Rgb& c, double alpha) const {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, alpha);
}

void Painter::blob(const Path& path, const Rgb& fill, double outline, bool highlight) {
    // The outline is stroked first at twice its width and the fill covers its inner half, so shapes made
    // of several overlapping parts show one outer outline.
    if (outline > 0) {
        cairo_new_path(m_cr);
        path(m_cr);
        setColour(fill.darker(0.5).mix({0.2, 0.15, 0.2}, 0.2));
        // With outline 2 and m_unit 1 the line is 4 wide, of which the 2 outside the shape stay
        // visible.
        cairo_set_line_width(m_cr, 2 * outline / m_unit);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(m_cr);
    }
    cairo_new_path(m_cr);
    path(m_cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Has to come before cairo_fill, which consumes the path; the extents size the shadow and the
    // highlight below.
    cairo_fill_extents(m_cr, &x0, &y0, &x1, &y1);
    setColour(fill);
    cairo_fill(m_cr);

    const double w = x1 - x0;
    const double h = y1 - y0;
    // The shadow is the shape minus a copy of itself moved up and left: a crescent along the lower right.
    const double dx = std::min(w * 0.10, 7.0 / m_unit);
    // At m_unit 1 a shape 50 high is shifted by 8, while one 100 high stops at the cap of 9.
    const double dy = std::min(h * 0.16, 9.0 / m_unit);
    cairo_save(m_cr);
    path(m_cr);
    cairo_clip(m_cr);
    cairo_new_path(m_cr);
    // The group is a separate layer, so CLEAR erases only the shadow tint and not the shape
    // already painted. Popping it also undoes the translation and the operator, so the crescent
    // lands unshifted inside the clip.
    cairo_push_group(m_cr);
    setColour(fill.darker(0.22), 0.55);
    cairo_paint(m_cr);
    cairo_translate(m_cr, -dx, -dy);
    path(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(m_cr);
    cairo_pop_group_to_source(m_cr);
    cairo_paint(m_cr);
    cairo_restore(m_cr);

    if (highlight && w * m_unit < 140 && h * m_unit < 140) {
        cairo_save(m_cr);
        path(m_cr);
        cairo_clip(m_cr);
        cairo_new_path(m_cr);
        ellipse(m_cr, x0 + w * 0.32, y0 + h * 0.27, w * 0.16, h * 0.10);
        setColour({1, 1, 1}, 0.35);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }
    cairo_new_path(m_cr);
}

void Painter::flat(const Path& path, const Rgb& fill, double alpha) {
    cairo_new_path(m_cr);
    path(m_cr);
    setColour(fill, alpha);
    cairo_fill(m_cr);
}

void Painter::stroke(const Path& path, const Rgb& colour, double width, double alpha) {
    cairo_new_path(m_cr);
    path(m_cr);
    setColour(colour, alpha);
    cairo_set_line_width(m_cr, width / m_unit);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(m_cr);
}

void Painter::ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    // The matrix is restored before the caller strokes, so the points keep their scaling while the
    // pen stays round.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Painter::roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A larger radius would make the corner arcs overlap: a 60 x 14 box takes at most 7.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

Painter::Path Painter::ellipsePath(double x, double y, double rx, double ry) {
    return [=](cairo_t* cr) { ellipse(cr, x, y, rx, ry); };
}

Painter::Path Painter::rectPath(double x, double y, double w, double h, double r) {
    return [=](cairo_t* cr) { roundRect(cr, x, y, w, h, r); };
}

} // namespace assetgen
