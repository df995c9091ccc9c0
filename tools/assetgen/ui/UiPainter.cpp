/*
 * Builds cartoon-style shapes and labels from plain cairo calls. The path helpers add a closed
 * outline and leave painting to the caller, who then sets a colour or gradient as the source and
 * fills or strokes. The compound shapes do this themselves in layers from back to front, so the
 * order of their steps decides what stays visible. Source and line width remain set on the shared
 * context afterwards; text() is the one that saves and restores the state around its drawing.
 */
#include "UiPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

void UiPainter::setColor(const Rgba& c) const {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
}

// Cairo joins the four corner arcs with straight edges, so only the arcs are listed. The radius is
// limited to half the shorter side, which turns an oversized radius into a pill. Width and height
// must not be negative, since std::clamp needs its upper bound to be at least the lower one.
void UiPainter::roundRectPath(double x, double y, double w, double h, double r) const {
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(m_cr, x + r, y + r, r, pi, 1.5 * pi);
    cairo_close_path(m_cr);
}

void UiPainter::circlePath(double cx, double cy, double r) const {
    // Starting a new sub-path stops cairo from drawing a line from an earlier current point to the
    // start of the arc.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(m_cr);
}

void UiPainter::starPath(double cx, double cy, double outer, double inner, int points) const {
    // Tips and notches alternate, so there are 2 * points corners. Five points give steps of 36
    // degrees, starting at -90 degrees, which is straight up while y grows downwards.
    const double step = std::numbers::pi / points;
    cairo_new_sub_path(m_cr);
    for (int i = 0; i < 2 * points; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * step;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(m_cr, x, y);
        } else {
            cairo_line_to(m_cr, x, y);
        }
    }
    cairo_close_path(m_cr);
}

void UiPainter::verticalGradient(double y0, double y1, const Rgba& top, const Rgba& bottom) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(m_cr, p);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

void UiPainter::gloss(double x, double y, double w, double h, double r, double alpha) const {
    roundRectPath(x, y, w, h, r);
    verticalGradient(y, y + h, Rgba{1, 1, 1, alpha}, Rgba{1, 1, 1, 0.0});
    cairo_fill(m_cr);
}

void UiPainter::capsule(double x, double y, double w, double h, double r, const Skin& skin,
                        double outline) const {
    // The lip is 9% of the height but at least 4: a height of 50 gives 4.5 and a height of 100
    // gives 9.
    const double lip = std::max(4.0, h * 0.09);
    roundRectPath(x, y, w, h, r);
    setColor(palette::ink);
    cairo_fill(m_cr);

    const double ix = x + outline;
    const double iy = y + outline;
    const double iw = w - 2 * outline;
    const double ih = h - 2 * outline;
    // Taking the outline off the radius keeps the inner corners concentric with the outer ones, so
    // the ink has an even width around them.
    const double ir = std::max(0.0, r - outline);
    roundRectPath(ix, iy, iw, ih, ir);
    setColor(skin.lip);
    cairo_fill(m_cr);

    // The face is shorter than the lip layer beneath it, and the strip left uncovered is the
    // visible lip. With h 50 and outline 3 the inner body is 44 high and the face 39.5. The height
    // must exceed twice the outline plus the lip.
    roundRectPath(ix, iy, iw, ih - lip, ir);
    verticalGradient(iy, iy + ih - lip, skin.top, skin.bottom);
    cairo_fill(m_cr);

    gloss(ix + iw * 0.06, iy + 3, iw * 0.88, (ih - lip) * 0.45, ir * 0.8);
}

void UiPainter::disc(double cx, double cy, double r, const Skin& skin, double outline) const {
    // Outline and lip layers come out as circles, but the face loses the lip height and is a
    // little flatter. For r 50 and outline 5 it is 90 x 81, with its radius limited to 40.5.
    capsule(cx - r, cy - r, 2 * r, 2 * r, r, skin, outline);
}

void UiPainter::card(double x, double y, double w, double h, double r, double outline) const {
    // A soft shadow below the card so it lifts off whatever it covers.
    roundRectPath(x + 2, y + 8, w - 4, h - 8, r);
    setColor(Rgba{0, 0, 0, 0.25});
    cairo_fill(m_cr);

    // The body stops 6 above the bottom of the given box while the shadow runs down to it, so the
    // shadow shows within the box.
    roundRectPath(x, y, w, h - 6, r);
    setColor(palette::ink);
    cairo_fill(m_cr);
    roundRectPath(x + outline, y + outline, w - 2 * outline, h - 6 - 2 * outline, r - outline);
    verticalGradient(y, y + h, palette::cream, palette::creamDeep);
    cairo_fill(m_cr);

    const double inset = outline + 8;
    roundRectPath(x + inset, y + inset, w - 2 * inset, h - 6 - 2 * inset, std::max(4.0, r - inset));
    setColor(Rgba{palette::sand.r, palette::sand.g, palette::sand.b, 0.9});
    cairo_set_line_width(m_cr, 3);
    double dash[] = {10, 7};
    cairo_set_dash(m_cr, dash, 2, 0);
    cairo_stroke(m_cr);
    // The dash pattern is context state, so it is cleared here or later strokes would be dashed
    // too.
    cairo_set_dash(m_cr, nullptr, 0, 0);
}

void UiPainter::ribbon(double cx, double cy, double w, double h, const Skin& skin) const {
    // The tails widen the ribbon by 0.55 h on each side and drop 0.25 h below the band. A 300 x
    // 100 band therefore covers 410 x 125 in total, before the stroke width.
    const double tail = h * 0.55;
    // The two folded tails behind the band.
    for (int side : {-1, 1}) {
        const double ex = cx + side * (w / 2 + tail);
        // The inner end lies 0.4 of a tail inside the band's edge, where the capsule painted last
        // hides it.
        const double bx = cx + side * (w / 2 - tail * 0.4);
        cairo_move_to(m_cr, bx, cy - h / 2 + h * 0.25);
        cairo_line_to(m_cr, ex, cy - h / 2 + h * 0.25);
        cairo_line_to(m_cr, ex - side * tail * 0.5, cy + h * 0.25 - h * 0.0);
        cairo_line_to(m_cr, ex, cy + h / 2 + h * 0.25);
        cairo_line_to(m_cr, bx, cy + h / 2 + h * 0.25);
        cairo_close_path(m_cr);
        setColor(skin.lip);
        cairo_fill_preserve(m_cr);
        setColor(palette::ink);
        cairo_set_line_width(m_cr, 4);
        cairo_stroke(m_cr);
    }
    capsule(cx - w / 2, cy - h / 2, w, h, h * 0.22, skin, 4);
}

// Leaves the measuring font and size set on the context. Face and weight must match those in
// text(), or fittedText() would measure something other than what is drawn. The outline is not
// included.
double UiPainter::textWidth(const std::string& text, double size) const {
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    return ext.width;
}

void UiPainter::text(const std::string& text, double cx, double cy, const TextStyle& style) const {
    cairo_save(m_cr);
    cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(m_cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(m_cr, text.c_str(), &ext);
    // Bearings lead from the pen origin to the ink, so subtracting them centres the visible ink.
    // With cx 200, width 100 and x bearing 4 the pen starts at 146 and the ink covers 150 to 250.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);

    if (style.shadow) {
        cairo_move_to(m_cr, x, y + std::max(2.0, style.outlineWidth * 0.7));
        cairo_text_path(m_cr, text.c_str());
        setColor(Rgba{style.outline.r, style.outline.g, style.outline.b, 0.45});
        cairo_set_line_width(m_cr, 2 * style.outlineWidth);
        cairo_stroke_preserve(m_cr);
        cairo_fill(m_cr);
    }
    cairo_move_to(m_cr, x, y);
    cairo_text_path(m_cr, text.c_str());
    if (style.outlineWidth > 0) {
        setColor(style.outline);
        // A stroke lies half inside its path, so the width is doubled to show outlineWidth outside
        // the glyph. The fill that follows covers the inner half.
        cairo_set_line_width(m_cr, 2 * style.outlineWidth);
        cairo_stroke_preserve(m_cr);
    }
    setColor(style.fill);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void UiPainter::fittedText(const std::string& text, double cx, double cy, double maxWidth,
                           TextStyle style) const {
    // The outline counts on both sides: a limit of 130 with outline 4 leaves 122 for the ink.
    // Shrinking stops once the size is 8 or less, and a label still too wide is then drawn
    // overflowing. The outline keeps its width throughout.
    while (style.size > 8 && textWidth(text, style.size) + 2 * style.outlineWidth > maxWidth) {
        style.size -= 1;
    }
    // The parameter hides the method of the same name, hence the explicit this.
    this->text(text, cx, cy, style);
}

} // namespace assetgen
