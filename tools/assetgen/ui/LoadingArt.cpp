#include "LoadingArt.hpp"

#include "BackgroundArt.hpp"
#include "EffectArt.hpp"
#include "UiPainter.hpp"

namespace assetgen {

namespace pal = palette;

void LoadingArt::background(Canvas& canvas) {
    BackgroundArt::meadow(canvas);
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    TextStyle title;
    title.size = 104;
    title.fill = pal::goldLight;
    title.outlineWidth = 11;
    p.text("Spot the", w / 2, 130, title);
    title.fill = hex(0x9be85a);
    p.fittedText("Difference", w / 2, 250, w - 60, title);
    EffectArt::star(p, 90, 60, 26, true);
    EffectArt::star(p, w - 80, 320, 22, true);

    // A soft halo behind the bar's column so the bar stands out from the scenery.
    const double cy = canvas.height() / 2.0;
    p.roundRectPath(w / 2 - 60, cy - kTrackLength / 2.0 - 30, 120, kTrackLength + 60, 60);
    p.setColor(Rgba{1, 1, 1, 0.35});
    cairo_fill(canvas.cr());

    TextStyle loading;
    loading.size = 52;
    p.text("Loading...", w / 2, cy + kTrackLength / 2.0 + 100, loading);
}

void LoadingArt::track(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    p.roundRectPath(0, 0, w, h, h / 2);
    p.setColor(pal::ink);
    cairo_fill(canvas.cr());
    p.roundRectPath(kBorder - 2, kBorder - 2, w - 2 * (kBorder - 2), h - 2 * (kBorder - 2),
                    h / 2 - kBorder + 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.23, 0.18, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.36, 0.3, 0.52);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.23, 0.18, 0.35);
    cairo_set_source(canvas.cr(), g);
    cairo_pattern_destroy(g);
    cairo_fill(canvas.cr());
}

void LoadingArt::fill(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    p.roundRectPath(0, 0, w, h, h / 2);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Lighter along the middle and darker at both long edges, so the bar looks the same either way up.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.5, 0.05);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.86, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.5, 0.05);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(cr);
    for (double x = -h; x < w + h; x += 36) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + h + 14, 0);
        cairo_line_to(cr, x + 14, h);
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
    p.roundRectPath(h * 0.3, 3, w - h * 0.6, h * 0.32, h * 0.16);
    p.setColor(Rgba{1, 1, 1, 0.8});
    cairo_fill(cr);
}

void LoadingArt::paint(ImageSet& files) const {
    background(files.add("Loading.png", 750, 1334));
    track(files.add("Loading1.png", kTrackLength, kTrackThickness));
    fill(files.add("Loading2.png", kTrackLength - 2 * kBorder, kTrackThickness - 2 * kBorder));
    timeBar(files.add("time_bar.png", 420, 30));
}

} // namespace assetgen
