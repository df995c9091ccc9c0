/*
 * Draws the review sheet with Cairo straight into an Image's pixel buffer and can save it as a
 * PNG. render() sizes the sheet from the pair and its findings, paints both pictures, then has
 * marks() draw the same findings on each, so a number means the same difference left, right and in
 * the text lines below. write() renders first and then encodes the result. The Cairo surfaces
 * borrow pixel memory, so each Image has to outlive its surface.
 */
#include "PairSheet.hpp"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace levelmaker {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr int kGap = 20;
constexpr int kHeading = 40;
constexpr int kLine = 22;

// No pixels are copied: the image's vector must not be resized while the surface exists. A row is
// width 32-bit pixels without padding, hence the stride of width x 4.
SurfacePtr surfaceOf(assetgen::Image& image) {
    return SurfacePtr(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4),
        &cairo_surface_destroy);
}

bool allVisionsFind(const FoundDifference& d) {
    for (levelcheck::Vision v : levelcheck::kVisions) {
        if (!d.measure.visible(v)) {
            return false;
        }
    }
    return true;
}

// y is the text's baseline, not its top, and the colour is whatever source the caller set last.
void text(cairo_t* cr, double x, double y, const std::string& line, double size = 15) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, line.c_str());
}

// (x0, y0) is the picture's top left corner on the sheet. Differences are drawn after the other
// changes, so their boxes and numbers lie on top.
void marks(cairo_t* cr, const FindResult& found, double x0, double y0, int width, int height) {
    for (const ChangeRecord& c : found.changes) {
        if (c.fate == ChangeFate::Difference) {
            continue;
        }
        const double dash = 5;
        c.fate == ChangeFate::Refused ? cairo_set_source_rgb(cr, 0.9, 0.1, 0.1)
                                      : cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        // A dash count of 0 switches dashing off, which gives refused changes a solid line; a
        // count of 1 gives 5 px on, 5 px off.
        cairo_set_dash(cr, &dash, c.fate == ChangeFate::Refused ? 0 : 1, 0);
        cairo_set_line_width(cr, 2);
        // Two px around the change, but kept inside the picture: the 2 px line is centred on the path.
        const double l = std::max(c.box.left - 2.0, 1.0);
        const double t = std::max(c.box.top - 2.0, 1.0);
        // In a 640 px wide picture, a change ending at 639 gives min(642, 639) = 639, so the line
        // covers 638 to 640.
        const double r = std::min(c.box.right + 3.0, width - 1.0);
        const double b = std::min(c.box.bottom + 3.0, height - 1.0);
        cairo_rectangle(cr, x0 + l, y0 + t, r - l, b - t);
        cairo_stroke(cr);
    }
    // The dash pattern stays set in the context and would otherwise carry over to the difference
    // boxes.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (std::size_t i = 0; i < found.differences.size(); ++i) {
        const FoundDifference& d = found.differences[i];
        allVisionsFind(d) ? cairo_set_source_rgb(cr, 0.1, 0.85, 0.2)
                          : cairo_set_source_rgb(cr, 1.0, 0.55, 0.0);
        cairo_set_line_width(cr, 3);
        // The area is stored by its centre: cx 100 with w 40 starts at 80.
        cairo_rectangle(cr, x0 + d.area.cx - d.area.w / 2.0, y0 + d.area.cy - d.area.h / 2.0, d.area.w,
                        d.area.h);
        cairo_stroke(cr);
        const double lx = x0 + d.area.cx - d.area.w / 2.0;
        const double ly = y0 + d.area.cy - d.area.h / 2.0;
        // The number's tag is filled in the box's own colour, which is still the current source;
        // only then does it turn black for the digits.
        cairo_rectangle(cr, lx, ly, 22, 20);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        text(cr, lx + 5, ly + 15, std::to_string(i + 1), 15);
    }
}

} // namespace

assetgen::Image PairSheet::render(const PairVerdict& v) {
    const FindResult& f = v.found;
    // The extra row is the caption above the differences. Four differences and one problem make 6
    // rows, or 132 px.
    const int rows = static_cast<int>(f.differences.size() + f.problems.size()) + 1;
    assetgen::Image sheet;
    sheet.width = v.original.width * 2 + 3 * kGap;
    sheet.height = kHeading + v.original.height + kGap + rows * kLine + kGap;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0xFF202428u);
    SurfacePtr target = surfaceOf(sheet);
    ContextPtr owner(cairo_create(target.get()), &cairo_destroy);
    cairo_t* cr = owner.get();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Copies, because surfaceOf() needs writable pixels and the verdict is const.
    assetgen::Image original = v.original;
    assetgen::Image changed = v.changed;
    SurfacePtr left = surfaceOf(original);
    SurfacePtr right = surfaceOf(changed);
    const double x1 = kGap;
    const double x2 = 2.0 * kGap + v.original.width;
    cairo_set_source_surface(cr, left.get(), x1, kHeading);
    cairo_paint(cr);
    cairo_set_source_surface(cr, right.get(), x2, kHeading);
    cairo_paint(cr);
    marks(cr, f, x1, kHeading, v.original.width, v.original.height);
    marks(cr, f, x2, kHeading, v.original.width, v.original.height);

    cairo_set_source_rgb(cr, 1, 1, 1);
    const std::string heading = v.name + " (" + v.originalFile + "): " +
                                (v.made ? "level " + std::to_string(v.level) + ", " +
                                              std::to_string(f.differences.size()) + " differences"
                                        : std::string("refused"));
    text(cr, kGap, 27, heading, 18);
    // The caption's baseline. Each later line adds kLine before drawing, so the last one still
    // falls within the rows counted above.
    double y = kHeading + v.original.height + kGap + 15;
    text(cr, kGap, y,
         "margin over what players find (1.00 is the bar): normal / deuteranopia / protanopia / "
         "tritanopia");
    for (std::size_t i = 0; i < f.differences.size(); ++i) {
        const auto& d = f.differences[i];
        std::string line = std::to_string(i + 1) + ": " + std::to_string(d.area.w) + " x " +
                           std::to_string(d.area.h) + " px, " + levelcheck::kindName(d.measure.kind) + ":";
        for (levelcheck::Vision vision : levelcheck::kVisions) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "  %s %.2f%s", levelcheck::visionName(vision),
                          d.measure.margin(vision), d.measure.visible(vision) ? "" : " TOO FAINT");
            line += buf;
        }
        y += kLine;
        allVisionsFind(d) ? cairo_set_source_rgb(cr, 0.7, 1, 0.7) : cairo_set_source_rgb(cr, 1, 0.75, 0.4);
        text(cr, kGap, y, line);
    }
    cairo_set_source_rgb(cr, 1, 0.5, 0.5);
    for (const auto& problem : f.problems) {
        y += kLine;
        // Cut to 160 bytes, the three dots included, to limit the line's length.
        text(cr, kGap, y, problem.size() > 160 ? problem.substr(0, 157) + "..." : problem);
    }
    // Pending drawing must reach the pixels before they are read directly as an Image.
    cairo_surface_flush(target.get());
    return sheet;
}

void PairSheet::write(const std::string& path, const PairVerdict& verdict) {
    assetgen::Image sheet = render(verdict);
    SurfacePtr surface = surfaceOf(sheet);
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace levelmaker
