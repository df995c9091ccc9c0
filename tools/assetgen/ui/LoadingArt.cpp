/*
 * Draws the loading screen and its bars with Cairo. LoadingArt::paint adds each image to the set
 * at its final size and passes the new canvas straight to one drawing function, which reads the
 * width and height back from it. The track and its fill share the border and thickness constants,
 * so a change to one of these resizes both.
 */
#include "LoadingArt.hpp"

#include "BackgroundArt.hpp"
#include "EffectArt.hpp"
#include "UiPainter.hpp"

namespace assetgen {

namespace pal = palette;

void LoadingArt::background(Canvas& canvas) {
    const double w = canvas.width();
    const double h = canvas.height();
    // The sun sits right of the bar's middle, below the title and above the bar, and inside the part
    // of the picture that every window shape from 4:3 to 21:9 shows.
    BackgroundArt::meadow(canvas, w * 0.8, h * 0.4);
    const UiPainter p(canvas.cr());
    TextStyle title;
    title.size = 96;
    title.fill = pal::goldLight;
    title.outlineWidth = 11;
    p.text("Spot the", w / 2, h * 0.2, title);
    title.fill = hex(0x9be85a);
    p.fittedText("Difference", w / 2, h * 0.2 + 120, w - 250, title);
    EffectArt::star(p, 150, h * 0.2 - 55, 24, true);
    EffectArt::star(p, w - 150, h * 0.2 + 165, 22, true);

    TextStyle loading;
    loading.size = 52;
    // The bar lies on its side in the middle, so half its thickness is what it takes up below the
    // centre: 667 + 30 + 90 puts this text at 787.
    p.text("Loading...", w / 2, h / 2 + kTrackThickness / 2.0 + 90, loading);
}

void LoadingArt::track(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    p.roundRectPath(0, 0, w, h, w / 2);
    p.setColor(pal::ink);
    cairo_fill(canvas.cr());
    // The groove is inset by 6, two less than kBorder, so 2 pixels of it stay visible around a
    // centred fill. At a width of 60 the groove is 48 wide with a radius of 24.
    p.roundRectPath(kBorder - 2, kBorder - 2, w - 2 * (kBorder - 2), h - 2 * (kBorder - 2),
                    w / 2 - kBorder + 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.23, 0.18, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.36, 0.3, 0.52);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.23, 0.18, 0.35);
    cairo_set_source(canvas.cr(), g);
    // The context holds its own reference to the pattern, so it can be released before the fill.
    cairo_pattern_destroy(g);
    cairo_fill(canvas.cr());
}

void LoadingArt::fill(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    p.roundRectPath(0, 0, w, h, w / 2);
    cairo_save(cr);
    // Preserving the path lets the same outline serve the gradient fill, while the clip keeps the
    // stripes inside the rounded ends.
    cairo_clip_preserve(cr);
    // Lighter along the middle and darker at both long edges, the same either way round.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.5, 0.05);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.86, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.5, 0.05);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(cr);
    // Each stripe drops by w as it crosses the bar, so the first starts at -w to cover the top
    // corner. Stripes are 14 thick and repeat every 36.
    for (double y = -w; y < h + w; y += 36) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y + w);
        cairo_line_to(cr, w, y + w + 14);
        cairo_line_to(cr, 0, y + 14);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
}

void LoadingArt::timeBar(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    // Nearly white, so the game's tint shows as the bar's colour.
    p.roundRectPath(0, 0, w, h, h / 2);
    p.verticalGradient(0, h, pal::white, hex(0xd2d2d2));
    cairo_fill(cr);
    // A highlight along the upper part: at 420 x 30 it starts at 9, 3 and measures 402 x 9.6.
    p.roundRectPath(h * 0.3, 3, w - h * 0.6, h * 0.32, h * 0.16);
    p.setColor(Rgba{1, 1, 1, 0.8});
    cairo_fill(cr);
}

void LoadingArt::paint(ImageSet& files) const {
    background(files.add("Loading.png", 750, 1334));
    track(files.add("Loading1.png", kTrackThickness, kTrackLength));
    fill(files.add("Loading2.png", kTrackThickness - 2 * kBorder, kTrackLength - 2 * kBorder));
    timeBar(files.add("time_bar.png", 420, 30));
}

} // namespace assetgen
