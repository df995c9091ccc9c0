#include "PanelArt.hpp"

#include "UiPainter.hpp"

namespace assetgen {

namespace pal = palette;

void PanelArt::pictureFrame(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    p.roundRectPath(0, 0, w, h, 16);
    p.setColor(pal::ink);
    cairo_fill(cr);
    p.roundRectPath(3, 3, w - 6, h - 6, 13);
    p.verticalGradient(0, h, pal::white, pal::creamDeep);
    cairo_fill(cr);
    // The picture covers the inner 590 x 550; keep it clear so the frame never hides a difference.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 8, 8, w - 16, h - 16);
    cairo_fill(cr);
    // The operator is part of the context's state, so anything drawn later on this canvas would
    // erase instead of paint without this reset.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void PanelArt::levelItem(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    const Skin cream{pal::white, pal::creamDeep, pal::sand};
    p.capsule(1, 1, w - 2, h - 2, 30, cream, 5);
    // The number sits in a blue medallion at the left; stars run along the middle.
    p.disc(62, h / 2 - 3, 44, pal::blue, 4);
    p.roundRectPath(120, h / 2 - 30, w - 210, 54, 27);
    p.setColor(Rgba{pal::sand.r, pal::sand.g, pal::sand.b, 0.45});
    cairo_fill(canvas.cr());
}

void PanelArt::timeFrame(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    p.roundRectPath(0, 0, w, h, h / 2);
    p.setColor(pal::ink);
    cairo_fill(canvas.cr());
    // The radius shrinks with the inset, 25 outside and 20 inside at a height of 50, so the rim
    // stays 5 wide round the ends.
    p.roundRectPath(5, 5, w - 10, h - 10, (h - 10) / 2);
    p.verticalGradient(5, h - 5, hex(0x3a2f58), hex(0x5a4c80));
    cairo_fill(canvas.cr());
}

void PanelArt::plate(Canvas& canvas, double alpha) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    // The outline is 2 wide and centred on the path, so an inset of 1 keeps it whole within the
    // image.
    p.roundRectPath(1, 1, w - 2, h - 2, h / 2 - 1);
    p.setColor(Rgba{pal::ink.r, pal::ink.g, pal::ink.b, alpha});
    // Keeps the path, which the stroke below uses again.
    cairo_fill_preserve(canvas.cr());
    p.setColor(Rgba{1, 1, 1, 0.5});
    cairo_set_line_width(canvas.cr(), 2);
    cairo_stroke(canvas.cr());
}

void PanelArt::paint(ImageSet& frames) const {
    struct CardSize {
        const char* name;
        int w;
        int h;
    };
    for (const CardSize& c :
         {CardSize{"ui/panel_large.png", 580, 640}, CardSize{"ui/panel_medium.png", 560, 470},
          CardSize{"ui/panel_small.png", 520, 380}}) {
        Canvas& canvas = frames.add(c.name, c.w, c.h);
        UiPainter(canvas.cr()).card(0, 0, c.w, c.h, 36, 6);
    }
    pictureFrame(frames.add("ui/box_frame.png", 606, 566));
    levelItem(frames.add("ui/level_item.png", 540, 116));
    {
        Canvas& canvas = frames.add("ui/tip_badge.png", 92, 46);
        UiPainter(canvas.cr()).capsule(1, 1, 90, 44, 20, pal::rose, 4);
    }
    // One dot per page of the level list; the page shown is lit.
    UiPainter(frames.add("ui/page_dot.png", 28, 28).cr()).disc(14, 14, 12, pal::slate, 3);
    UiPainter(frames.add("ui/page_dot_on.png", 28, 28).cr()).disc(14, 14, 12, pal::amber, 3);
    {
        // Where the count-down badge was: the tip is free now.
        Canvas& canvas = frames.add("ui/tip_ready.png", 92, 46);
        const UiPainter p(canvas.cr());
        p.capsule(1, 1, 90, 44, 20, pal::green, 4);
        TextStyle style;
        style.size = 28;
        style.outlineWidth = 4;
        p.fittedText("Free", 46, 22, 76, style);
    }
    {
        // Said beside the tip button when it is pressed with no video to offer.
        Canvas& canvas = frames.add("ui/note_no_video.png", 330, 64);
        const UiPainter p(canvas.cr());
        p.card(0, 0, 330, 64, 22, 4);
        TextStyle style;
        style.size = 30;
        style.fill = pal::ink;
        style.outlineWidth = 0;
        style.shadow = false;
        p.fittedText("No video right now", 165, 32, 300, style);
    }
    timeFrame(frames.add("ui/time_frame.png", 444, 50));
    // Eight stars fit; centred, it stays clear of the tip button beside it.
    plate(frames.add("ui/star_plate.png", 320, 54), 0.35);
    plate(frames.add("ui/score_plate.png", 250, 70), 0.35);
}

} // namespace assetgen
