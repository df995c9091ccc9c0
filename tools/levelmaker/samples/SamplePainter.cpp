/*
 * Paints the original and the changed version of a meadow scene and saves them as PNG files. Both
 * versions go through the same steps, scenery first, then the shared objects, then the changes,
 * and later drawing covers earlier drawing. Apart from the picture size, the changed flag is
 * consulted just in the last step, so two pictures of equal size differ only where a change is
 * drawn. Places and sizes are shares of the picture until the moment of drawing, which lets one
 * description serve any size.
 */
#include "SamplePainter.hpp"

#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace levelmaker {
namespace {

using assetgen::Rgb;
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void colour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Takes pixels, not shares, and leaves the closed path as the current one for the caller to fill
// and stroke. For the square, r is half a side.
void shapePath(cairo_t* cr, SampleShape shape, double x, double y, double r) {
    // Drops any leftover path; an arc would otherwise be joined to its last point by a line.
    cairo_new_path(cr);
    switch (shape) {
    case SampleShape::Disc:
        cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
        break;
    case SampleShape::Square:
        cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
        break;
    case SampleShape::Star:
        // Ten corners 36 degrees apart, starting straight up because y grows downwards. Even ones
        // lie at r and odd ones at 0.45 r, which gives five points. The first cairo_line_to has no
        // current point and so acts as a move.
        for (int i = 0; i < 10; ++i) {
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double rr = i % 2 == 0 ? r : r * 0.45;
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
        break;
    }
    cairo_close_path(cr);
}

// A flat fill with a dark outline, the look of the example scenes.
void drawObject(cairo_t* cr, const SampleObject& o, int w, int h, const Rgb& fill, double radius) {
    // The radius is scaled by the height alone, so a disc stays round in a wide picture. At 800 x
    // 746, a disc at 0.2, 0.72 with radius 0.05 is centred on (160, 537.1) with a radius of 37.3
    // pixels.
    shapePath(cr, o.shape, o.x * w, o.y * h, radius * h);
    colour(cr, fill);
    // Keeps the path, which the outline below still needs.
    cairo_fill_preserve(cr);
    colour(cr, fill.darker(0.55));
    // The outline grows with the picture but stays at 1.5 pixels up to a height of 390. Half of it
    // lies outside the path, so an object reaches slightly beyond its radius.
    cairo_set_line_width(cr, std::max(1.5, h / 260.0));
    cairo_stroke(cr);
}

// Everything here follows from w and h with no random part, which is why both pictures of a pair
// get the same background.
void drawScenery(cairo_t* cr, int w, int h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.62, 0.92);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.78, 0.90, 0.98);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this releases just the one created
    // above.
    cairo_pattern_destroy(sky);
    // Rolling meadow.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // The crest swings between 0.52 and 0.58 of the height. The path runs from the lower left
    // corner along it to the lower right one, so the fill covers the ground below.
    for (int i = 0; i <= 40; ++i) {
        const double x = w * i / 40.0;
        cairo_line_to(cr, x, h * (0.55 + 0.03 * std::sin(i * 0.7)));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    colour(cr, Rgb::hex(0x6DBE45));
    cairo_fill(cr);
    // Stripes of mown grass, so the background is not flat.
    cairo_set_line_width(cr, h / 90.0);
    colour(cr, Rgb::hex(0x5AA93A));
    // The stripes start at 0.64 of the height, below the lowest crest, and end at 0.955.
    for (int i = 0; i < 8; ++i) {
        const double y = h * (0.64 + 0.045 * i);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y - h * 0.02, w * 0.7, y + h * 0.02, w, y);
        cairo_stroke(cr);
    }
    // Clouds.
    colour(cr, Rgb::hex(0xFFFFFF));
    for (const auto& [cx, cy] : {std::pair{0.2, 0.12}, std::pair{0.68, 0.2}}) {
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            // Three overlapping discs make a cloud, the middle one raised. Their spacing and
            // radius depend on the height, so a cloud keeps its form in a wide picture.
            cairo_arc(cr, w * cx + k * h * 0.05, h * cy - (k == 1 ? h * 0.02 : 0), h * 0.04, 0,
                      2 * std::numbers::pi);
            cairo_fill(cr);
        }
    }
}

} // namespace

assetgen::Image SamplePainter::paint(const SamplePair& pair, bool changed) {
    assetgen::Image image;
    // A changed size of 0 falls back to the original's, separately for width and height.
    image.width = changed && pair.changedWidth > 0 ? pair.changedWidth : pair.width;
    image.height = changed && pair.changedHeight > 0 ? pair.changedHeight : pair.height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFF000000u);
    SurfacePtr surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4),
        &cairo_surface_destroy);
    ContextPtr cr(cairo_create(surface.get()), &cairo_destroy);
    const int w = image.width;
    const int h = image.height;
    drawScenery(cr.get(), w, h);
    for (const SampleObject& o : pair.objects) {
        drawObject(cr.get(), o, w, h, o.colour, o.r);
    }
    for (const SampleChange& c : pair.changes) {
        const SampleObject& o = c.object;
        // Missing and Added draw the object in one picture of the two. Recoloured and Grown draw
        // it in both, with one property switched.
        switch (c.edit) {
        case SampleEdit::Missing:
            if (!changed) {
                drawObject(cr.get(), o, w, h, o.colour, o.r);
            }
            break;
        case SampleEdit::Added:
            if (changed) {
                drawObject(cr.get(), o, w, h, o.colour, o.r);
            }
            break;
        case SampleEdit::Recoloured:
            drawObject(cr.get(), o, w, h, changed ? c.newColour : o.colour, o.r);
            break;
        case SampleEdit::Grown:
            drawObject(cr.get(), o, w, h, o.colour, changed ? c.newRadius : o.r);
            break;
        }
    }
    // Cairo has to finish its drawing before the pixels leave as a plain array.
    cairo_surface_flush(surface.get());
    return image;
}

void SamplePainter::writePng(const SamplePair& pair, const std::string& folder) {
    std::filesystem::create_directories(folder);
    // The original is written first, so a failure on the changed picture leaves the original's
    // file in the folder.
    for (const bool changed : {false, true}) {
        assetgen::Image image = paint(pair, changed);
        SurfacePtr surface(cairo_image_surface_create_for_data(
                               reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32,
                               image.width, image.height, image.width * 4),
                           &cairo_surface_destroy);
        const std::string path = folder + "/" + pair.name + (changed ? "-changed" : "") + ".png";
        if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + path);
        }
    }
}

// The leading digits in the names make name order equal to the order of this list. A radius or
// colour that an edit does not use is left as 0 or empty.
std::vector<SamplePair> SamplePainter::examples() {
    const Rgb red = Rgb::hex(0xE2463A);
    const Rgb yellow = Rgb::hex(0xF6C945);
    const Rgb blue = Rgb::hex(0x3F6FD8);
    const Rgb violet = Rgb::hex(0x9B4FD0);
    const Rgb orange = Rgb::hex(0xF28C28);
    const Rgb white = Rgb::hex(0xF7F7F2);
    using S = SampleShape;
    using E = SampleEdit;
    std::vector<SamplePair> out;

    SamplePair garden{"1-garden", 800, 746, 0, 0, {}, {}};
    garden.objects = {{S::Disc, 0.85, 0.14, 0.07, yellow}, {S::Square, 0.5, 0.7, 0.05, orange}};
    garden.changes = {{E::Recoloured, {S::Disc, 0.2, 0.72, 0.05, red}, blue, 0},
                      {E::Missing, {S::Star, 0.75, 0.78, 0.05, yellow}, {}, 0},
                      {E::Added, {S::Square, 0.3, 0.35, 0.04, violet}, {}, 0}};
    out.push_back(garden);

    SamplePair pond{"2-pond", 1180, 1100, 0, 0, {}, {}};
    pond.objects = {{S::Disc, 0.5, 0.8, 0.06, blue}, {S::Star, 0.15, 0.3, 0.04, white}};
    // In a fitted height of 550 the disc grows from a radius of 16.5 to 30.25 pixels, about 61
    // across.
    pond.changes = {{E::Grown, {S::Disc, 0.8, 0.62, 0.03, orange}, {}, 0.055},
                    {E::Recoloured, {S::Star, 0.35, 0.88, 0.045, yellow}, violet, 0},
                    {E::Missing, {S::Square, 0.62, 0.3, 0.04, red}, {}, 0},
                    {E::Added, {S::Disc, 0.2, 0.6, 0.04, white}, {}, 0}};
    out.push_back(pond);

    // Wider than the level's shape: the fit cuts the sides, so the scene keeps to the middle.
    SamplePair field{"3-field", 900, 600, 0, 0, {}, {}};
    // Fitting to 590 x 550 keeps the widths from about 0.14 to 0.86, so the objects at 0.32, 0.5
    // and 0.66 stay whole.
    field.objects = {{S::Square, 0.5, 0.45, 0.05, white}};
    // Orange to blue, not to red: an orange/red swap is too faint for deuteranopes.
    field.changes = {{E::Recoloured, {S::Star, 0.32, 0.75, 0.055, orange}, blue, 0},
                     {E::Missing, {S::Disc, 0.66, 0.8, 0.05, violet}, {}, 0}};
    out.push_back(field);
    return out;
}

} // namespace levelmaker
