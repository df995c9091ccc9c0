/*
 * Renders one square drawing at several pixel sizes. paint() adds a canvas per size and icon()
 * draws on it in a 100-unit space, so the same coordinates serve each size. The maskable variant
 * differs in its background shape and in a smaller mark; the cards, ring and magnifier share one
 * code path. Layers go from back to front: sky, cards, ring, magnifier.
 */
#include "WebIconArt.hpp"

#include "UiPainter.hpp"

#include <cmath>
#include <string>

namespace assetgen {

void WebIconArt::paint(ImageSet& files) const {
    for (int size : kSizes) {
        icon(files.add("icon-" + std::to_string(size) + ".png", size, size), false);
    }
    icon(files.add("icon-maskable-" + std::to_string(kMaskableSize) + ".png", kMaskableSize, kMaskableSize), true);
}

void WebIconArt::icon(Canvas& canvas, bool maskable) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double s = canvas.width();
    // Everything below is drawn on a 100-unit square.
    cairo_save(cr);
    // Line widths scale too: 3 units are about 1 pixel on the 32 pixel icon and about 15 on the
    // 512 one.
    cairo_scale(cr, s / 100.0, s / 100.0);

    if (maskable) {
        cairo_rectangle(cr, 0, 0, 100, 100);
    } else {
        p.roundRectPath(2, 2, 96, 96, 22);
    }
    p.verticalGradient(0, 100, palette::skyTop, palette::skyBottom);
    cairo_fill_preserve(cr);
    if (!maskable) {
        p.setColor(palette::blue.lip);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Drops the background path that the preserving fill kept in the maskable case, so it cannot
    // join the first card's path.
    cairo_new_path(cr);

    // The mark: maskable icons keep it inside the central circle of 80% of the side.
    const double mark = maskable ? 0.72 : 1.0;
    // Moving the centre to the origin and back makes the mark shrink around (50, 50). At 0.72 an x
    // of 16 lands at 25.5.
    cairo_translate(cr, 50, 50);
    cairo_scale(cr, mark, mark);
    cairo_translate(cr, -50, -50);

    // Two picture cards, one above the other, each a little landscape with a sun; the lower one's
    // sun is missing, and ringed.
    for (int i = 0; i < 2; ++i) {
        // The cards start at y 14 and 52; being 32 high, they leave a gap of 6.
        const double y = 14 + i * 38;
        p.roundRectPath(16, y, 60, 32, 6);
        p.setColor(palette::cream);
        cairo_fill_preserve(cr);
        p.setColor(palette::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        p.roundRectPath(20, y + 4, 52, 24, 3);
        // The clip keeps sky and hill inside the picture window, so the cream frame around it
        // stays visible.
        cairo_clip(cr);
        p.verticalGradient(y + 4, y + 28, palette::skyTop, palette::skyBottom);
        cairo_paint(cr);
        cairo_move_to(cr, 20, y + 28);
        cairo_line_to(cr, 20, y + 21);
        cairo_curve_to(cr, 34, y + 14, 46, y + 24, 72, y + 18);
        cairo_line_to(cr, 72, y + 28);
        cairo_close_path(cr);
        p.setColor(palette::grass);
        cairo_fill(cr);
        if (i == 0) {
            p.circlePath(60, y + 11, 4.5);
            p.setColor(palette::gold);
            cairo_fill(cr);
        }
        // Without this the second card would be clipped to the first one's window. The restore at
        // the end brings back whatever clip was set on entry.
        cairo_reset_clip(cr);
    }
    // This is the sun's place on the lower card, 52 + 11 = 63. It has to move along with the card
    // offsets or the sun's position.
    p.circlePath(60, 63, 8);
    p.setColor(palette::red);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // The magnifier over the lower card's corner.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 77, 77);
    cairo_line_to(cr, 88, 88);
    p.setColor(palette::ink);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_move_to(cr, 77, 77);
    cairo_line_to(cr, 88, 88);
    p.setColor(palette::goldDeep);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The lens comes after the handle to cover its rounded start: the circle's edge at 45 degrees
    // is at about 77, where the handle begins.
    p.circlePath(70, 70, 10);
    p.setColor(hex(0xffffff, 0.35));
    cairo_fill_preserve(cr);
    p.setColor(palette::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace assetgen
