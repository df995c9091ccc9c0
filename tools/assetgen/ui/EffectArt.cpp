/*
 * Paints the play screen's marks, numerals and effects with cairo, mostly by laying a wide ink
 * shape first and a narrower or filled coloured one over it. paint() is the entry point: it adds a
 * canvas to one of two image sets and hands it to a helper that sizes its drawing from that
 * canvas. Atlas pictures go into frames, and the star burst goes into files as a strip. star() is
 * shared by the single star pictures and the burst, so a change to its shape shows in both.
 */
#include "EffectArt.hpp"

#include "IconPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace pal = palette;

void EffectArt::star(const UiPainter& p, double cx, double cy, double r, bool lit) {
    cairo_t* cr = p.cr();
    const Rgba top = lit ? pal::goldLight : pal::greyStar;
    const Rgba bottom = lit ? pal::goldDeep : pal::greyStarDeep;
    // The centre is lowered by 4% of r, which leaves room for the outline above the top point:
    // with r = 16 at y = 18 in a 36 pixel image, the ink ends about one pixel below the edge.
    p.starPath(cx, cy + r * 0.04, r, r * 0.5);
    p.setColor(pal::ink);
    // The stroke is centred on the path and the fill then hides its inner half, so about 0.1 r of
    // ink stays visible. The floor of 3 takes over below r = 15 and keeps tiny burst stars
    // outlined.
    cairo_set_line_width(cr, std::max(3.0, r * 0.2));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    p.verticalGradient(cy - r, cy + r, top, bottom);
    cairo_fill(cr);
    // A small gleam on the upper-left arm reads as a shiny, bevelled star.
    p.starPath(cx - r * 0.08, cy - r * 0.06, r * 0.55, r * 0.26);
    p.setColor(Rgba{1, 1, 1, lit ? 0.35 : 0.25});
    cairo_fill(cr);
}

void EffectArt::wrongMark(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const UiPainter p(cr);
    const double s = canvas.width();
    // The inset leaves room for the round caps: the ink stroke is 14 wide, so it reaches 7 beyond
    // the end points and stops 5 pixels from the edge.
    const double a = 12;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both diagonals are stroked together in each pass, so no ink line cuts through the pale cross
    // at its centre. Widths 14 and 7 leave a rim of 3.5 on each side.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, a, a);
        cairo_line_to(cr, s - a, s - a);
        cairo_move_to(cr, s - a, a);
        cairo_line_to(cr, a, s - a);
        p.setColor(pass == 0 ? pal::ink : Rgba{1, 0.93, 0.93, 1});
        cairo_set_line_width(cr, pass == 0 ? 14 : 7);
        cairo_stroke(cr);
    }
}

void EffectArt::foundMark(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double c = canvas.width() / 2.0;
    // On the 60 pixel canvas r is 22, and the 13 wide ink stroke reaches 28.5 from the centre,
    // just inside the edge at 30.
    const double r = c - 8;
    p.circlePath(c, c, r);
    p.setColor(pal::ink);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);
    // The ink stroke cleared the path, so the circle is built again for the coloured ring, which
    // leaves 3 pixels of ink on either side.
    p.circlePath(c, c, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, canvas.height());
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.55, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.12, 0.12);
    cairo_set_source(cr, g);
    // The context holds its own reference to the source pattern, so ours can be released before
    // the stroke.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // Cairo's y axis points down and angles grow clockwise, so this arc runs from just above the
    // left side to just short of the top, as a highlight.
    cairo_arc(cr, c, c, r, std::numbers::pi * 1.1, std::numbers::pi * 1.45);
    p.setColor(Rgba{1, 1, 1, 0.7});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void EffectArt::countDown(Canvas& canvas, const char* text, const Rgba& fill) {
    const UiPainter p(canvas.cr());
    TextStyle style;
    style.size = canvas.height() * 0.78;
    style.fill = fill;
    style.outlineWidth = 11;
    // The width limit of canvas width less 10 gives the numerals 190 pixels and the wider "GO!"
    // picture 290.
    p.fittedText(text, canvas.width() / 2.0, canvas.height() / 2.0 - 4, canvas.width() - 10, style);
}

void EffectArt::floatingText(Canvas& canvas, const char* text, const Rgba& fill) {
    const UiPainter p(canvas.cr());
    TextStyle style;
    style.size = canvas.height() * 0.72;
    style.fill = fill;
    style.outlineWidth = 6;
    p.fittedText(text, canvas.width() / 2.0, canvas.height() / 2.0 - 3, canvas.width() - 6, style);
}

void EffectArt::tipOpen(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    // Sun rays behind the badge make it read as a flash from across the screen.
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        // Each ray spans half of its 22.5 degree share, so rays and gaps are equally wide. Their
        // length w passes the canvas corners, which keeps the straight outer edges out of sight.
        const double a0 = 2 * std::numbers::pi * i / rays;
        const double a1 = a0 + std::numbers::pi / rays;
        cairo_move_to(cr, w / 2, h / 2);
        cairo_line_to(cr, w / 2 + std::cos(a0) * w, h / 2 + std::sin(a0) * w);
        cairo_line_to(cr, w / 2 + std::cos(a1) * w, h / 2 + std::sin(a1) * w);
        cairo_close_path(cr);
    }
    // The gradient turns fully transparent at 0.95 h, or 142.5 pixels on the 320 x 150 canvas, so
    // the rays fade out before the left and right edges at 160.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2, h * 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.3, 0.0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(cr);

    const double bw = w * 0.82;
    const double bh = h * 0.46;
    p.capsule((w - bw) / 2, (h - bh) / 2, bw, bh, bh * 0.4, pal::grape, 5);
    // Icon and text share the badge without touching: for 320 x 150 the icon ends near x = 96,
    // while the text area is centred at 184 and about 166 wide, so it starts near 101.
    IconPainter(p).draw(Icon::Bulb, (w - bw) / 2 + bh * 0.55, h / 2 - 2, bh * 0.85);
    TextStyle style;
    style.size = bh * 0.5;
    style.fill = pal::goldLight;
    style.outlineWidth = 5;
    p.fittedText("Free tip!", w / 2 + bh * 0.35, h / 2 - 3, bw - bh * 1.4, style);
}

void EffectArt::starBurst(Canvas& canvas, int frames) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double fw = static_cast<double>(canvas.width()) / frames;
    const double fh = canvas.height();
    for (int i = 0; i < frames; ++i) {
        // t runs from 0 in the first frame to 1 in the last, so ten frames step by 1/9.
        const double t = static_cast<double>(i) / (frames - 1);
        const double cx = fw * i + fw / 2;
        const double cy = fh / 2;
        cairo_save(cr);
        // Clipping to the frame's own cell matters for the flash below, since cairo_paint covers
        // the whole clip region.
        cairo_rectangle(cr, fw * i, 0, fw, fh);
        cairo_clip(cr);
        // A white flash at the start, then eight stars flying out and fading.
        const double flash = std::max(0.0, 1.0 - t * 2.5);
        if (flash > 0) {
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, fw * 0.45);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, flash);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
            cairo_set_source(cr, g);
            cairo_pattern_destroy(g);
            cairo_paint(cr);
        }
        // Stars stay opaque up to t = 0.6 and then fade linearly, leaving the last frame empty.
        const double alpha = t < 0.6 ? 1.0 : std::max(0.0, 1.0 - (t - 0.6) / 0.4);
        // In a 96 pixel cell the radius grows from 8 to 38 while the star size shrinks from 12 to
        // 7.5, so the outermost points and their ink stay within the 48 pixel half width.
        const double radius = 8 + t * (fw * 0.5 - 18);
        const double size = 10 * (1.0 - 0.45 * t) + 2;
        // Drawing the stars into a group lets them fade as one picture. Fading them singly would
        // show ink and neighbouring stars through each other where they overlap.
        cairo_push_group(cr);
        for (int k = 0; k < 8; ++k) {
            // The extra 0.6 t turns the whole ring slightly as it expands, and odd stars fly
            // smaller and closer in.
            const double a = 2 * std::numbers::pi * k / 8 + t * 0.6;
            const double r = radius * (k % 2 ? 0.78 : 1.0);
            star(p, cx + std::cos(a) * r, cy + std::sin(a) * r, k % 2 ? size * 0.75 : size, true);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

void EffectArt::paint(ImageSet& frames, ImageSet& files) const {
    foundMark(frames.add("pic/image_yes.png", 60, 60));
    wrongMark(frames.add("pic/image_no.png", 48, 48));
    countDown(frames.add("pic/1.png", 200, 220), "1", pal::goldLight);
    countDown(frames.add("pic/2.png", 200, 220), "2", pal::goldLight);
    countDown(frames.add("pic/3.png", 200, 220), "3", pal::goldLight);
    countDown(frames.add("pic/GO.png", 300, 220), "GO!", hex(0x9be85a));

    {
        Canvas& c = frames.add("pic/star.png", 36, 36);
        star(UiPainter(c.cr()), 18, 18, 16, true);
    }
    {
        Canvas& c = frames.add("pic/star2.png", 36, 36);
        star(UiPainter(c.cr()), 18, 18, 16, false);
    }
    {
        Canvas& c = frames.add("pic/star3.png", 48, 48);
        const UiPainter p(c.cr());
        // The glow reaches zero at radius 24, the edge of the image, so no square border shows
        // behind the star.
        cairo_pattern_t* g = cairo_pattern_create_radial(24, 24, 4, 24, 24, 24);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.7, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.3, 0);
        cairo_set_source(c.cr(), g);
        cairo_pattern_destroy(g);
        cairo_paint(c.cr());
        star(p, 24, 24, 20, true);
    }

    tipOpen(frames.add("pic/image_tip_open.png", 320, 150));
    floatingText(frames.add("pic/image_add2.png", 110, 70), "+2", hex(0x8ee04a));
    floatingText(frames.add("pic/image_cut1.png", 110, 70), "-1", hex(0xff6b5e));
    floatingText(frames.add("pic/image_cut2.png", 110, 70), "-2", hex(0xff6b5e));

    {
        Canvas& c = frames.add("pic/image_finish.png", 64, 64);
        const UiPainter p(c.cr());
        p.disc(32, 32, 30, pal::green, 4);
        IconPainter(p).draw(Icon::Check, 32, 30, 44);
    }
    {
        Canvas& c = frames.add("pic/btn_unfinish.png", 64, 64);
        const UiPainter p(c.cr());
        p.disc(32, 32, 30, pal::slate, 4);
        TextStyle style;
        style.size = 34;
        style.outlineWidth = 4;
        p.text("?", 32, 30, style);
    }

    // The width must divide evenly by the frame count: 960 / 10 gives square cells of 96.
    starBurst(files.add("ani_stars.png", 960, 96), 10);
}

} // namespace assetgen
