/*
 * Draws pictograms as cairo paths whose coordinates are fractions of the icon size s around the
 * centre (cx, cy). draw() picks the shape, builds a path and passes it to solid() for filled
 * shapes or line() for strokes, and both leave the path empty for the next part. Parts drawn later
 * cover earlier ones, so the order within a case matters. The ink edge from solid() and line() has
 * a fixed width in drawing units and does not grow with s, so it looks heavier on small icons.
 */
#include "IconPainter.hpp"

#include <cmath>
#include <numbers>

namespace assetgen {

namespace {
constexpr double pi = std::numbers::pi;
}

// The stroke straddles the path and the fill covers its inner half, so a line width of 2 * outline
// leaves exactly `outline` units of ink outside the shape. The path is used up afterwards.
void IconPainter::solid(double outline, const Rgba& fill) const {
    cairo_t* cr = m_p.cr();
    m_p.setColor(palette::ink);
    cairo_set_line_width(cr, 2 * outline);
    cairo_stroke_preserve(cr);
    m_p.setColor(fill);
    cairo_fill(cr);
}

void IconPainter::line(double width) const {
    cairo_t* cr = m_p.cr();
    // cairo_stroke clears the path, so a copy is kept for the white pass and freed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    m_p.setColor(palette::ink);
    // Eight extra units leave 4 of ink on each side, which matches solid(4) where both are used in
    // one icon.
    cairo_set_line_width(cr, width + 8);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    m_p.setColor(palette::white);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void IconPainter::arrow(double cx, double cy, double s, bool right) const {
    cairo_t* cr = m_p.cr();
    // Only the x offsets are multiplied by d, which mirrors the arrow: with s = 100 the tip lies
    // at cx + 34 for right and cx - 34 for left.
    const double d = right ? 1 : -1;
    cairo_move_to(cr, cx + d * 0.34 * s, cy);
    cairo_line_to(cr, cx - d * 0.06 * s, cy - 0.34 * s);
    cairo_line_to(cr, cx - d * 0.06 * s, cy - 0.14 * s);
    cairo_line_to(cr, cx - d * 0.32 * s, cy - 0.14 * s);
    cairo_line_to(cr, cx - d * 0.32 * s, cy + 0.14 * s);
    cairo_line_to(cr, cx - d * 0.06 * s, cy + 0.14 * s);
    cairo_line_to(cr, cx - d * 0.06 * s, cy + 0.34 * s);
    cairo_close_path(cr);
    solid(4);
}

void IconPainter::speaker(double cx, double cy, double s) const {
    cairo_t* cr = m_p.cr();
    // The shift to the left makes the speaker span cx - 0.36 s to cx - 0.02 s, leaving the right
    // half free for the sound waves or the cross.
    const double x = cx - 0.18 * s;
    cairo_move_to(cr, x - 0.18 * s, cy - 0.11 * s);
    cairo_line_to(cr, x - 0.02 * s, cy - 0.11 * s);
    cairo_line_to(cr, x + 0.16 * s, cy - 0.28 * s);
    cairo_line_to(cr, x + 0.16 * s, cy + 0.28 * s);
    cairo_line_to(cr, x - 0.02 * s, cy + 0.11 * s);
    cairo_line_to(cr, x - 0.18 * s, cy + 0.11 * s);
    cairo_close_path(cr);
    solid(4);
}

// The path must be empty on entry, because cairo_save does not set it aside and an arc would be
// joined to a leftover point. Each case ends with a stroke or fill that clears it. An icon value
// without a case draws nothing.
void IconPainter::draw(Icon icon, double cx, double cy, double s) const {
    cairo_t* cr = m_p.cr();
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (icon) {
    case Icon::Back:
        // The arc runs clockwise from its top over the right side to its bottom, and the line then
        // extends the lower end to the left.
        cairo_arc(cr, cx + 0.02 * s, cy + 0.04 * s, 0.22 * s, -pi / 2, pi / 2);
        cairo_line_to(cr, cx - 0.14 * s, cy + 0.26 * s);
        line(0.11 * s);
        // The tip sits at cy - 0.18 s, level with the upper end of the arc (0.04 - 0.22), so the
        // head continues the hook.
        cairo_move_to(cr, cx - 0.34 * s, cy - 0.18 * s);
        cairo_line_to(cr, cx - 0.06 * s, cy - 0.38 * s);
        cairo_line_to(cr, cx - 0.06 * s, cy + 0.02 * s);
        cairo_close_path(cr);
        solid(4);
        break;
    case Icon::Left:
    case Icon::Right:
        arrow(cx, cy, s, icon == Icon::Right);
        break;
    case Icon::Pause:
        // Both bars are outlined by one solid() call, which needs roundRectPath to add to the
        // current path and not replace it.
        m_p.roundRectPath(cx - 0.25 * s, cy - 0.3 * s, 0.18 * s, 0.6 * s, 0.05 * s);
        m_p.roundRectPath(cx + 0.07 * s, cy - 0.3 * s, 0.18 * s, 0.6 * s, 0.05 * s);
        solid(4);
        break;
    case Icon::Bulb:
        // The end angle is smaller than the start, so cairo adds a full turn and sweeps 270
        // degrees over the top. The gap at the bottom is where the glass narrows into the neck.
        cairo_arc(cr, cx, cy - 0.1 * s, 0.25 * s, 0.75 * pi, 0.25 * pi);
        cairo_line_to(cr, cx + 0.11 * s, cy + 0.26 * s);
        cairo_line_to(cr, cx - 0.11 * s, cy + 0.26 * s);
        cairo_close_path(cr);
        solid(4, palette::goldLight);
        // The base comes after the glass so that its outline covers the lower edge of the neck.
        m_p.roundRectPath(cx - 0.12 * s, cy + 0.26 * s, 0.24 * s, 0.14 * s, 0.04 * s);
        solid(3, palette::white);
        // The gleam is a bare white stroke, since an ink edge would make it look like a crack in
        // the glass.
        cairo_move_to(cr, cx - 0.1 * s, cy - 0.18 * s);
        cairo_curve_to(cr, cx - 0.08 * s, cy - 0.26 * s, cx - 0.02 * s, cy - 0.28 * s, cx + 0.02 * s,
                       cy - 0.28 * s);
        m_p.setColor(palette::white);
        cairo_set_line_width(cr, 0.05 * s);
        cairo_stroke(cr);
        break;
    case Icon::Skip:
        // The triangles nearly touch, spanning -0.3 to -0.04 and -0.02 to 0.24 of s. Filling them
        // in one call puts the white over both outlines, so the second one's ink does not cut into
        // the first one's tip.
        for (double off : {-0.2, 0.08}) {
            cairo_move_to(cr, cx + (off - 0.1) * s, cy - 0.26 * s);
            cairo_line_to(cr, cx + (off + 0.16) * s, cy);
            cairo_line_to(cr, cx + (off - 0.1) * s, cy + 0.26 * s);
            cairo_close_path(cr);
        }
        solid(4);
        break;
    case Icon::Cross:
        // Both strokes belong to one path, so line() lays the ink for both before any white and
        // the crossing stays clear.
        cairo_move_to(cr, cx - 0.22 * s, cy - 0.22 * s);
        cairo_line_to(cr, cx + 0.22 * s, cy + 0.22 * s);
        cairo_move_to(cr, cx + 0.22 * s, cy - 0.22 * s);
        cairo_line_to(cr, cx - 0.22 * s, cy + 0.22 * s);
        line(0.14 * s);
        break;
    case Icon::Replay:
        // The sweep of 1.55 pi, about 279 degrees, leaves a gap at the upper right.
        cairo_arc(cr, cx, cy, 0.25 * s, -0.2 * pi, 1.35 * pi);
        line(0.11 * s);
        // The arrowhead is drawn last to cover the arc's round starting cap, which lies near
        // (0.20, -0.15) of s from the centre.
        cairo_move_to(cr, cx + 0.36 * s, cy - 0.26 * s);
        cairo_line_to(cr, cx + 0.32 * s, cy + 0.04 * s);
        cairo_line_to(cr, cx + 0.06 * s, cy - 0.12 * s);
        cairo_close_path(cr);
        solid(4);
        break;
    case Icon::Play:
        cairo_move_to(cr, cx - 0.18 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy);
        cairo_line_to(cr, cx - 0.18 * s, cy + 0.3 * s);
        cairo_close_path(cr);
        solid(4);
        break;
    case Icon::Home:
        cairo_move_to(cr, cx, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx + 0.24 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx + 0.24 * s, cy + 0.3 * s);
        // The doorway is a notch in the outline, not a painted shape. It is 0.16 s wide and loses
        // 4 units to ink on each side, so at s = 50 or less it closes to solid ink.
        cairo_line_to(cr, cx + 0.08 * s, cy + 0.3 * s);
        cairo_line_to(cr, cx + 0.08 * s, cy + 0.1 * s);
        cairo_line_to(cr, cx - 0.08 * s, cy + 0.1 * s);
        cairo_line_to(cr, cx - 0.08 * s, cy + 0.3 * s);
        cairo_line_to(cr, cx - 0.24 * s, cy + 0.3 * s);
        cairo_line_to(cr, cx - 0.24 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx - 0.34 * s, cy - 0.02 * s);
        cairo_close_path(cr);
        solid(4);
        break;
    case Icon::SoundOn:
        speaker(cx, cy, s);
        // Both waves are centred on the cone's mouth and open 54 degrees either way. Each is
        // stroked before the next begins, because cairo_arc would otherwise link the two with a
        // straight line.
        cairo_arc(cr, cx - 0.02 * s, cy, 0.16 * s, -0.3 * pi, 0.3 * pi);
        line(0.06 * s);
        cairo_arc(cr, cx - 0.02 * s, cy, 0.3 * s, -0.3 * pi, 0.3 * pi);
        line(0.06 * s);
        break;
    case Icon::SoundOff:
        speaker(cx, cy, s);
        cairo_move_to(cr, cx + 0.08 * s, cy - 0.12 * s);
        cairo_line_to(cr, cx + 0.32 * s, cy + 0.12 * s);
        cairo_move_to(cr, cx + 0.32 * s, cy - 0.12 * s);
        cairo_line_to(cr, cx + 0.08 * s, cy + 0.12 * s);
        // line() paints white, so the red cross does its two passes here. Its ink edge is 0.04 s
        // and thus grows with the icon, unlike the fixed edge elsewhere.
        m_p.setColor(palette::ink);
        cairo_set_line_width(cr, 0.16 * s);
        cairo_stroke_preserve(cr);
        m_p.setColor(palette::red);
        cairo_set_line_width(cr, 0.08 * s);
        cairo_stroke(cr);
        break;
    case Icon::Video:
        m_p.roundRectPath(cx - 0.34 * s, cy - 0.2 * s, 0.46 * s, 0.4 * s, 0.08 * s);
        // The lens is a separate shape 0.02 s to the right of the body. The ink of both fills that
        // gap, so they read as one camera.
        cairo_move_to(cr, cx + 0.14 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.18 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy + 0.18 * s);
        cairo_line_to(cr, cx + 0.14 * s, cy + 0.02 * s);
        cairo_close_path(cr);
        solid(4);
        // The red play mark is filled without an outline and has to follow solid(), which would
        // paint over it.
        cairo_move_to(cr, cx - 0.16 * s, cy - 0.1 * s);
        cairo_line_to(cr, cx - 0.0 * s, cy);
        cairo_line_to(cr, cx - 0.16 * s, cy + 0.1 * s);
        cairo_close_path(cr);
        m_p.setColor(palette::red);
        cairo_fill(cr);
        break;
    case Icon::Trophy:
        // The outline runs down the right side and back up the left with mirrored points, so a
        // change on one side needs the same change on the other, including the curve's control
        // points in reverse order.
        cairo_move_to(cr, cx - 0.24 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx + 0.24 * s, cy - 0.3 * s);
        cairo_curve_to(cr, cx + 0.24 * s, cy + 0.02 * s, cx + 0.12 * s, cy + 0.08 * s, cx + 0.05 * s,
                       cy + 0.1 * s);
        cairo_line_to(cr, cx + 0.05 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx + 0.18 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx + 0.18 * s, cy + 0.32 * s);
        cairo_line_to(cr, cx - 0.18 * s, cy + 0.32 * s);
        cairo_line_to(cr, cx - 0.18 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx - 0.05 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx - 0.05 * s, cy + 0.1 * s);
        cairo_curve_to(cr, cx - 0.12 * s, cy + 0.08 * s, cx - 0.24 * s, cy + 0.02 * s, cx - 0.24 * s,
                       cy - 0.3 * s);
        cairo_close_path(cr);
        solid(4, palette::goldLight);
        break;
    case Icon::Share:
        // The hooked stem and the crossbar are separate strokes in one path, so no ink shows where
        // they meet.
        cairo_move_to(cr, cx + 0.2 * s, cy - 0.36 * s);
        cairo_curve_to(cr, cx + 0.0 * s, cy - 0.36 * s, cx - 0.06 * s, cy - 0.26 * s, cx - 0.06 * s,
                       cy - 0.1 * s);
        cairo_line_to(cr, cx - 0.06 * s, cy + 0.36 * s);
        cairo_move_to(cr, cx - 0.2 * s, cy - 0.04 * s);
        cairo_line_to(cr, cx + 0.14 * s, cy - 0.04 * s);
        line(0.12 * s);
        break;
    case Icon::Eye:
        cairo_move_to(cr, cx - 0.36 * s, cy);
        // A curve like this rises to three quarters of its control height, so the eye is 0.21 s
        // high on each side of the centre and the pupil of 0.11 s fits inside.
        cairo_curve_to(cr, cx - 0.16 * s, cy - 0.28 * s, cx + 0.16 * s, cy - 0.28 * s, cx + 0.36 * s, cy);
        cairo_curve_to(cr, cx + 0.16 * s, cy + 0.28 * s, cx - 0.16 * s, cy + 0.28 * s, cx - 0.36 * s, cy);
        cairo_close_path(cr);
        solid(4);
        m_p.circlePath(cx, cy, 0.11 * s);
        m_p.setColor(palette::ink);
        cairo_fill(cr);
        break;
    case Icon::Gift:
        // The box starts at -0.08 s and the lid ends at -0.06 s, so they overlap slightly and
        // merge into one silhouette.
        m_p.roundRectPath(cx - 0.28 * s, cy - 0.08 * s, 0.56 * s, 0.38 * s, 0.04 * s);
        m_p.roundRectPath(cx - 0.32 * s, cy - 0.2 * s, 0.64 * s, 0.14 * s, 0.04 * s);
        solid(4, palette::goldLight);
        cairo_rectangle(cr, cx - 0.06 * s, cy - 0.2 * s, 0.12 * s, 0.5 * s);
        m_p.setColor(palette::red);
        cairo_fill(cr);
        // Each loop starts and ends at the knot on top of the lid, and d mirrors it to the left
        // and right.
        for (int d : {-1, 1}) {
            cairo_move_to(cr, cx, cy - 0.2 * s);
            cairo_curve_to(cr, cx + d * 0.1 * s, cy - 0.42 * s, cx + d * 0.28 * s, cy - 0.34 * s, cx,
                           cy - 0.2 * s);
            solid(3, palette::red);
        }
        break;
    case Icon::Clock:
        m_p.circlePath(cx, cy, 0.32 * s);
        solid(4);
        // The hands are one bent line through the centre, so the round join hides the corner
        // between them.
        cairo_move_to(cr, cx, cy - 0.2 * s);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + 0.14 * s, cy + 0.08 * s);
        m_p.setColor(palette::ink);
        cairo_set_line_width(cr, 0.07 * s);
        cairo_stroke(cr);
        break;
    case Icon::Grid:
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the column and i / 2 the row, so i = 2 is the lower left tile. The tiles
            // are 0.08 s apart, a gap that the two ink edges fill completely at s = 100.
            const double x = cx + ((i % 2) ? 0.04 : -0.3) * s;
            const double y = cy + ((i / 2) ? 0.04 : -0.3) * s;
            m_p.roundRectPath(x, y, 0.26 * s, 0.26 * s, 0.06 * s);
        }
        solid(4);
        break;
    case Icon::Check:
        cairo_move_to(cr, cx - 0.26 * s, cy + 0.0 * s);
        cairo_line_to(cr, cx - 0.06 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx + 0.28 * s, cy - 0.22 * s);
        line(0.14 * s);
        break;
    case Icon::Flag:
        cairo_move_to(cr, cx - 0.2 * s, cy + 0.36 * s);
        cairo_line_to(cr, cx - 0.2 * s, cy - 0.34 * s);
        line(0.08 * s);
        // The cloth follows the pole so that it overlaps the pole's right side and looks attached.
        cairo_move_to(cr, cx - 0.18 * s, cy - 0.32 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy - 0.18 * s);
        cairo_line_to(cr, cx - 0.18 * s, cy - 0.02 * s);
        cairo_close_path(cr);
        solid(4);
        break;
    }
    // Restoring brings back the caller's colour, line width, caps and joins.
    cairo_restore(cr);
}

} // namespace assetgen
