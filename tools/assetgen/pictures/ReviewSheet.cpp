/*
 * Puts a picture pair and its planned changes on one PNG sheet for checking by eye. The upper row
 * shows both pictures at full size and their amplified difference with numbered squares, whose
 * numbers match the list in the title. The lower row repeats the bottom picture and the difference
 * at half size for three kinds of colour-deficient vision. The views are computed as new Image
 * copies, then wrapped as Cairo surfaces and painted on the sheet, so the plan itself is not
 * changed.
 */
#include "ReviewSheet.hpp"

#include "ColourVision.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace assetgen {
namespace {

using levelcheck::ColourVision;
using levelcheck::Vision;
using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

constexpr int kGap = 10;
constexpr int kTitle = 34;
// dE76 of 1 lifts a pixel of the difference view by this many levels (of 255).
constexpr double kAmplify = 6.0;

const char* changeName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Missing:
        return "missing";
    case ChangeKind::Added:
        return "added";
    case ChangeKind::Recoloured:
        return "recoloured";
    case ChangeKind::Resized:
        return "resized";
    case ChangeKind::Mirrored:
        return "mirrored";
    case ChangeKind::Swapped:
        return "swapped";
    case ChangeKind::Part:
        return "part";
    }
    // Reached only by a value outside the enum, since each named kind returns above.
    return "?";
}

const char* themeName(Theme theme) {
    // Indexed by the enum's numeric value, so the names must stand in the order of Theme. A theme
    // added without a name here would leave a null pointer at the end of the array.
    static const char* const names[kThemeCount] = {"meadow",     "farm",   "garden", "forest",     "beach",
                                                   "underwater", "city",   "market", "kitchen",    "bedroom",
                                                   "space",      "winter", "pond",   "playground", "night"};
    return names[static_cast<int>(theme)];
}

std::uint8_t channel(std::uint32_t p, int shift) {
    return static_cast<std::uint8_t>((p >> shift) & 0xFF);
}

std::uint32_t pack(int r, int g, int b) {
    // Clamping keeps a sum above 255 from spilling into the neighbouring channel. The alpha byte
    // is always full, so Cairo's premultiplied format needs no further step.
    auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// The picture as a viewer with the given vision sees it.
Image seenAs(const Image& image, Vision vision) {
    Image out = image;
    for (auto& p : out.pixels) {
        const std::uint8_t rgb[3] = {channel(p, 16), channel(p, 8), channel(p, 0)};
        const auto s = ColourVision::simulate(vision, rgb);
        p = pack(s[0], s[1], s[2]);
    }
    return out;
}

// A dimmed grey copy of the top picture with the colour difference of the pair, as the viewer sees it,
// laid over it in bright yellow.
Image amplified(const Image& top, const Image& bottom, Vision vision) {
    // Both pictures must have the same size, because one index runs through the pixels of both.
    Image out = top;
    for (std::size_t i = 0; i < top.pixels.size(); ++i) {
        const std::uint8_t a[3] = {channel(top.pixels[i], 16), channel(top.pixels[i], 8),
                                   channel(top.pixels[i], 0)};
        const std::uint8_t b[3] = {channel(bottom.pixels[i], 16), channel(bottom.pixels[i], 8),
                                   channel(bottom.pixels[i], 0)};
        const double e =
            ColourVision::deltaE76(ColourVision::toLab(vision, a), ColourVision::toLab(vision, b));
        // Dividing the sum by 12 gives a quarter of the mean, so white turns into 63 and leaves
        // room for the lift.
        const int grey = (a[0] + a[1] + a[2]) / 12;
        const int lift = static_cast<int>(e * kAmplify);
        // Blue gets a quarter of the lift, which makes the mark yellow. On a white pixel a
        // difference of 10 gives a lift of 60 and the colour (123, 123, 78); one of 40 would give
        // 303 and is clamped to 255.
        out.pixels[i] = pack(grey + lift, grey + lift, grey + lift / 4);
    }
    return out;
}

SurfacePtr surfaceOf(const Image& image) {
    // Cairo only reads the pixels here, the const_cast does not lead to writes.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    // The surface borrows the pixels without copying them, so the image must outlive it.
    return {cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                image.width * 4),
            &cairo_surface_destroy};
}

void paint(cairo_t* cr, const Image& image, double x, double y, double scale) {
    auto surface = surfaceOf(image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Set inside the save, so the restore also drops this source and the context keeps no hold on
    // pixels that may belong to a temporary image.
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The baseline of the text is at y, and the colour is whatever source the caller has set last.
void label(cairo_t* cr, double x, double y, double size, const std::string& text) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void squares(cairo_t* cr, const PicturePlan& plan, double x, double y, double scale, bool numbered) {
    constexpr int h = PicturePlanner::kHalfSquare;
    for (std::size_t i = 0; i < plan.changes.size(); ++i) {
        const auto& c = plan.changes[i];
        cairo_set_source_rgb(cr, 1.0, 0.25, 0.3);
        cairo_set_line_width(cr, 2);
        // The scale is applied to the coordinates and not to the context, so lines stay 2 pixels
        // wide in the small views. A change centred at (200, 150) gets, at scale 0.5, a 40-pixel
        // square whose corner is at (80, 55) from the view's origin.
        cairo_rectangle(cr, x + (c.cx - h) * scale, y + (c.cy - h) * scale, 2 * h * scale, 2 * h * scale);
        cairo_stroke(cr);
        if (numbered) {
            label(cr, x + (c.cx - h) * scale + 3, y + (c.cy - h) * scale + 14, 13, std::to_string(i + 1));
        }
    }
}

} // namespace

std::string ReviewSheet::fileName(const PicturePlan& plan) {
    char name[48];
    // The level is padded to two digits so that names sort by level: level 3 with picture 12 gives
    // level-03-pic-12.png. Even the longest int values fit in the buffer.
    std::snprintf(name, sizeof name, "level-%02d-pic-%d.png", plan.level, plan.picId);
    return name;
}

void ReviewSheet::write(const std::string& path, const PicturePlan& plan) {
    const int w = plan.top.width;
    const int h = plan.top.height;
    const int width = 3 * w + 2 * kGap;
    // The extra 18 pixels hold the vision names above the lower row. Pictures of 600 x 500 give a
    // sheet 1820 wide, a lower row starting at 562 and a height of 822.
    const int lowerY = kTitle + h + kGap + 18;
    const int height = lowerY + h / 2 + kGap;
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> owner(cairo_create(sheet.get()), &cairo_destroy);
    cairo_t* cr = owner.get();
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);

    std::string title = "level " + std::to_string(plan.level) + "  pic " + std::to_string(plan.picId) + "  " +
                        themeName(plan.theme) + ":";
    for (std::size_t i = 0; i < plan.changes.size(); ++i) {
        const auto& c = plan.changes[i];
        title += "  " + std::to_string(i + 1) + " " + changeName(c.kind);
        if (c.kind == ChangeKind::Part) {
            const char* part = ObjectLibrary::info(c.top.kind).part;
            // A null part must not reach the string concatenation, which needs a valid C string.
            title += std::string(" (") + (part != nullptr ? part : "?") + ")";
        }
    }
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    label(cr, 8, 23, 17, title);

    paint(cr, plan.top, 0, kTitle, 1.0);
    paint(cr, plan.bottom, w + kGap, kTitle, 1.0);
    paint(cr, amplified(plan.top, plan.bottom, Vision::Normal), 2 * (w + kGap), kTitle, 1.0);
    // Drawn after the difference view so that the squares lie on top of it.
    squares(cr, plan, 2 * (w + kGap), kTitle, 1.0, true);

    const Vision deficient[] = {Vision::Deuteranopia, Vision::Protanopia, Vision::Tritanopia};
    for (int i = 0; i < 3; ++i) {
        // Each column is as wide as one full picture and holds two half-size views side by side,
        // in line with the upper row.
        const double x = i * (w + kGap);
        const Vision v = deficient[i];
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        label(cr, x + 4, lowerY - 5, 14, levelcheck::visionName(v));
        const Image bottom = seenAs(plan.bottom, v);
        paint(cr, bottom, x, lowerY, 0.5);
        // Both inputs are already simulated for v, so they are compared with normal vision;
        // passing v here would apply the simulation twice.
        paint(cr, amplified(seenAs(plan.top, v), bottom, Vision::Normal), x + w / 2.0, lowerY, 0.5);
        squares(cr, plan, x + w / 2.0, lowerY, 0.5, false);
    }
    // Cairo reports a failed write only through its status, which is turned into an exception here
    // so that the caller does not take the sheet as written.
    if (cairo_surface_write_to_png(sheet.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace assetgen
