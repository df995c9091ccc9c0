#include "PictureFile.hpp"

#include "PhotoReader.hpp"
#include "PictureHeader.hpp"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace levelmaker {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Gives "jpg" for "Photo.JPG" and an empty string for a name without a dot.
std::string lowerExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string ext = name.substr(dot + 1);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// A Cairo surface over the image's own pixels (ARGB32 rows without padding need the stride Cairo
// asks for; widths are whole pixels, so it is 4 x width).
SurfacePtr wrap(assetgen::Image& image) {
    return SurfacePtr(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4),
        &cairo_surface_destroy);
}

} // namespace

bool PictureFile::isPicture(const std::string& name) {
    const std::string ext = lowerExtension(name);
    return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "webp" || ext == "heic" || ext == "heif";
}

assetgen::Image PictureFile::load(const std::string& path) {
    if (std::string why; !PictureHeader::check(path, why)) {
        throw std::runtime_error(why);
    }
    const std::string ext = lowerExtension(path);
    if (ext == "png") {
        return PhotoReader::png(path);
    }
    if (ext == "jpg" || ext == "jpeg") {
        return PhotoReader::jpeg(path);
    }
    if (ext == "webp") {
        return PhotoReader::webp(path);
    }
    if (ext == "heic" || ext == "heif") {
        return PhotoReader::heic(path);
    }
    throw std::runtime_error(path + ": not a .jpg, .jpeg, .png, .webp, .heic or .heif file");
}

PictureFile::Fit PictureFile::fitOf(int w, int h, int width, int height) {
    const double scale = std::max(static_cast<double>(width) / w, static_cast<double>(height) / h);
    return {scale, (width - w * scale) / 2.0, (height - h * scale) / 2.0};
}

assetgen::Image PictureFile::fit(const assetgen::Image& image, int width, int height) {
    std::vector<std::uint8_t> outside;
    return fitAligned(image, Similarity{}, fitOf(image.width, image.height, width, height), width, height,
                      outside);
}

assetgen::Image PictureFile::fitAligned(const assetgen::Image& changed, const Similarity& t, const Fit& fit,
                                        int width, int height, std::vector<std::uint8_t>& outside) {
    assetgen::Image source = changed;
    SurfacePtr from = wrap(source);
    assetgen::Image out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    SurfacePtr target = wrap(out);
    ContextPtr cr(cairo_create(target.get()), &cairo_destroy);
    // picture = (original - 0) * fit.scale + offset and changed = t.scale * original + shift.
    cairo_translate(cr.get(), fit.offsetX, fit.offsetY);
    cairo_scale(cr.get(), fit.scale / t.scale, fit.scale / t.scale);
    cairo_rotate(cr.get(), -t.angle);
    cairo_translate(cr.get(), -t.shiftX, -t.shiftY);
    cairo_set_source_surface(cr.get(), from.get(), 0, 0);
    // Edge pixels repeat outwards, so the cut's border is not blended with black; a good filter
    // averages the source pixels a downscale drops.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_surface_flush(target.get());
    outside.assign(out.pixels.size(), 0);
    // Half a pixel of slack: the padded edge is the photo's own border pixel. Where the changed photo
    // was cropped, though, its edge cuts through the scene, and a picture pixel whose filter reaches
    // past it shows the padded border row instead: such a pixel counts as outside too, so a crop leaves
    // no seam that reads as a change.
    const double reach = 0.5 + t.scale / fit.scale;
    // The picture's corners in the changed photo: where they lie beyond one of its edges, the photo was
    // cropped there.
    double lowX = HUGE_VAL, lowY = HUGE_VAL, highX = -HUGE_VAL, highY = -HUGE_VAL;
    for (const double px : {0.0, static_cast<double>(width)}) {
        for (const double py : {0.0, static_cast<double>(height)}) {
            double cx = 0.0;
            double cy = 0.0;
            t.map((px - fit.offsetX) / fit.scale, (py - fit.offsetY) / fit.scale, cx, cy);
            lowX = std::min(lowX, cx);
            lowY = std::min(lowY, cy);
            highX = std::max(highX, cx);
            highY = std::max(highY, cy);
        }
    }
    const double left = lowX < -0.5 ? reach : -0.5;
    const double top = lowY < -0.5 ? reach : -0.5;
    const double right = changed.width - (highX > changed.width + 0.5 ? reach : -0.5);
    const double bottom = changed.height - (highY > changed.height + 0.5 ? reach : -0.5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double ox = (x + 0.5 - fit.offsetX) / fit.scale;
            const double oy = (y + 0.5 - fit.offsetY) / fit.scale;
            double cx = 0.0;
            double cy = 0.0;
            t.map(ox, oy, cx, cy);
            if (cx < left || cy < top || cx > right || cy > bottom) {
                outside[static_cast<std::size_t>(y) * width + x] = 1;
            }
        }
    }
    return out;
}

} // namespace levelmaker
