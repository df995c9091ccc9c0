#include "ReviewSheet.hpp"

#include <memory>
#include <stdexcept>

namespace assetgen {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr surfaceOf(const Image& image) {
    // Cairo only reads the pixels here, the const_cast does not lead to writes.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    return {cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                image.width * 4),
            &cairo_surface_destroy};
}

} // namespace

void ReviewSheet::write(const std::string& path, const PicturePlan& plan) {
    constexpr int gap = 10;
    const int w = plan.top.width;
    const int h = plan.top.height;
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * w + 2 * gap, h),
                     &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(sheet.get()), &cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0.2, 0.2, 0.2);
    cairo_paint(cr.get());
    auto top = surfaceOf(plan.top);
    auto bottom = surfaceOf(plan.bottom);
    cairo_set_source_surface(cr.get(), top.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_set_source_surface(cr.get(), bottom.get(), w + gap, 0);
    cairo_paint(cr.get());
    const double x0 = 2 * (w + gap);
    cairo_set_source_surface(cr.get(), bottom.get(), x0, 0);
    cairo_paint_with_alpha(cr.get(), 0.45);
    cairo_set_line_width(cr.get(), 2);
    for (const auto& c : plan.changes) {
        cairo_set_source_rgb(cr.get(), 0.9, 0.1, 0.2);
        cairo_rectangle(cr.get(), x0 + c.cx - PicturePlanner::kHalfSquare, c.cy - PicturePlanner::kHalfSquare,
                        2 * PicturePlanner::kHalfSquare, 2 * PicturePlanner::kHalfSquare);
        cairo_stroke(cr.get());
        for (const double x : {0.0, static_cast<double>(w + gap)}) {
            cairo_set_source_rgba(cr.get(), 0.9, 0.1, 0.2, 0.35);
            cairo_rectangle(cr.get(), x + c.cx - PicturePlanner::kHalfSquare,
                            c.cy - PicturePlanner::kHalfSquare, 2 * PicturePlanner::kHalfSquare,
                            2 * PicturePlanner::kHalfSquare);
            cairo_stroke(cr.get());
        }
    }
    if (cairo_surface_write_to_png(sheet.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace assetgen
