/*
 * Paints the full-screen pictures with Cairo, from back to front: later shapes cover earlier ones,
 * so the order of the drawing calls is part of the picture. paint() adds each canvas to the set
 * and hands it to one of three painters. meadow() builds a landscape with help from cloud(),
 * pattern() lays translucent stripes, dots and a vignette over a gradient, and dim() is a plain
 * dark glow. Scattered details come from a generator seeded afresh in each call, so repeated calls
 * place them alike.
 */
#include "BackgroundArt.hpp"

#include "UiPainter.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace assetgen {

namespace pal = palette;

namespace {

constexpr double kSunRadius = 52;

// Fixed-seed generator so every build draws the same scenery.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) {}
    // The state wraps modulo 2^32, and its upper 24 bits divided by 2^24 give a value from 0 up to
    // but not including 1.
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 16777216.0;
    }

private:
    std::uint32_t m_state;
};

} // namespace

void BackgroundArt::cloud(cairo_t* cr, double x, double y, double s) {
    const UiPainter p(cr);
    // Stroking clears the path, so the shapes are laid out again for the fill. The fill comes
    // second and covers the inner half of the outline and the lines where the shapes overlap,
    // leaving a rim of about 4 * s pixels.
    for (int pass = 0; pass < 2; ++pass) {
        p.circlePath(x, y, 34 * s);
        p.circlePath(x + 40 * s, y - 18 * s, 42 * s);
        p.circlePath(x + 86 * s, y, 32 * s);
        p.roundRectPath(x - 10 * s, y - 6 * s, 110 * s, 40 * s, 20 * s);
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.45, 0.7, 0.9, 0.35);
            cairo_set_line_width(cr, 8 * s);
            cairo_stroke(cr);
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
            cairo_fill(cr);
        }
    }
}

void BackgroundArt::meadow(Canvas& canvas, double sx, double sy) {
    cairo_t* cr = canvas.cr();
    const UiPainter p(cr);
    const double w = canvas.width();
    const double h = canvas.height();
    p.verticalGradient(0, h * 0.75, pal::skyTop, pal::skyBottom);
    cairo_paint(cr);

    // Sun rays fanning out from the sun.
    for (int i = 0; i < 18; ++i) {
        // Rays start every 20 degrees and are 10 degrees wide, so ray and gap are equal. Their
        // length is the canvas height, which from the sun of the home picture reaches past every
        // corner.
        const double a0 = 2 * std::numbers::pi * i / 18;
        const double a1 = a0 + std::numbers::pi / 18;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + std::cos(a0) * h, sy + std::sin(a0) * h);
        cairo_line_to(cr, sx + std::cos(a1) * h, sy + std::sin(a1) * h);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
    cairo_fill(cr);
    p.circlePath(sx, sy, kSunRadius);
    p.setColor(pal::ink);
    cairo_set_line_width(cr, 8);
    // The path is kept so that the fill can reuse it; the fill then hides the inner 4 pixels of
    // the 8-pixel outline.
    cairo_stroke_preserve(cr);
    p.verticalGradient(sy - kSunRadius, sy + kSunRadius, pal::goldLight, pal::gold);
    cairo_fill(cr);

    cloud(cr, w * 0.62, h * 0.2, 1.1);
    cloud(cr, w * 0.55, h * 0.31, 0.8);
    cloud(cr, w * 0.16, h * 0.43, 0.7);

    // Three rows of hills, the nearest the greenest.
    const Rgba hills[] = {hex(0xa9e27a), pal::grass, pal::grassDeep};
    for (int row = 0; row < 3; ++row) {
        // Each row starts 9 % of the height lower than the one before, at 0.66, 0.75 and 0.84, so
        // it overlaps the row behind.
        const double base = h * (0.66 + row * 0.09);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        // The seventh hump, at i = 6, lies wholly beyond the right edge. The closing line back to
        // the bottom corner therefore stays out of sight too.
        for (int i = 0; i <= 6; ++i) {
            const double x0 = w * i / 6.0;
            const double x1 = w * (i + 1) / 6.0;
            // Adding the row number swaps tall and low humps between neighbouring rows. These are
            // control-point offsets: the curve itself rises three quarters as far, 45 or 15
            // pixels.
            const double lift = (i + row) % 2 ? 60 : 20;
            cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, base - lift, x0 + (x1 - x0) * 0.7, base - lift, x1,
                           base);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        p.setColor(hills[row]);
        cairo_fill_preserve(cr);
        p.setColor(Rgba{pal::ink.r, pal::ink.g, pal::ink.b, 0.35});
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }

    // Each flower takes three numbers in turn, for x, y and radius, so an extra draw inside the
    // loop would move all the flowers after it.
    Lcg rng(7);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.next() * w;
        const double y = h * 0.8 + rng.next() * h * 0.2;
        const Rgba petals[] = {pal::white, pal::goldLight, hex(0xffa6c9)};
        p.circlePath(x, y, 5 + rng.next() * 4);
        p.setColor(petals[i % 3]);
        cairo_fill(cr);
    }
}

void BackgroundArt::pattern(Canvas& canvas, const Rgba& top, const Rgba& bottom, const Rgba& ink) {
    cairo_t* cr = canvas.cr();
    const UiPainter p(cr);
    const double w = canvas.width();
    const double h = canvas.height();
    p.verticalGradient(0, h, top, bottom);
    cairo_paint(cr);
    // The bands lean right by the full height, so they must start at -h for the upper left corner
    // to be covered. Each is 40 pixels wide with a gap of 50.
    for (double x = -h; x < w; x += 90) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + h + 40, 0);
        cairo_line_to(cr, x + 40, h);
        cairo_close_path(cr);
    }
    p.setColor(Rgba{ink.r, ink.g, ink.b, 0.06});
    cairo_fill(cr);
    Lcg rng(11);
    // All the dots gather in one path and are filled once, so overlapping dots do not add up to a
    // brighter patch.
    for (int i = 0; i < 90; ++i) {
        p.circlePath(rng.next() * w, rng.next() * h, 4 + rng.next() * 12);
    }
    p.setColor(Rgba{1, 1, 1, 0.16});
    cairo_fill(cr);
    // A soft vignette keeps the eye on the middle of the screen.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, h * 0.75);
    // The middle stays clear out to 0.3 h. On a 750x1334 canvas the corners are 765 pixels from
    // the centre, between radii 400 and 1000, so they get about 0.18 of the tint and not the full
    // 0.3.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, ink.r * 0.5, ink.g * 0.5, ink.b * 0.5, 0.3);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern after cairo_set_source(), so ours can be
    // dropped before painting.
    cairo_pattern_destroy(g);
    cairo_paint(cr);
}

void BackgroundArt::dim(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_set_source_rgb(cr, 0.1, 0.07, 0.16);
    cairo_paint(cr);
    // At 375x667 the glow fades between radii 75 and 400; the corners, at 383, come close to the
    // darkest colour.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, w * 0.2, w / 2, h / 2, h * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.25, 0.2, 0.35, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.03, 0.02, 0.06, 1);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_paint(cr);
}

void BackgroundArt::paint(ImageSet& files) const {
    pattern(files.add("game_bg.png", 750, 1334), hex(0x8fd8ff), hex(0x4aa8e8), hex(0x1d4f8a));
    // The sun lies right of the buttons, below the title, so the title never covers it.
    meadow(files.add("home_bg.png", 750, 1334), 750 * 0.8, 1334 * 0.43);
    pattern(files.add("level_bg.png", 1500, 1334), hex(0xa8f0c6), hex(0x4cc29a), hex(0x1e6b50));
    dim(files.add("bg_rank.png", 375, 667));
}

} // namespace assetgen
