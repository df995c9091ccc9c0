/*
 * Owns a Cairo surface and its context and saves the picture as a PNG. The constructor either
 * yields a usable pair or throws, and moving passes the pair on and leaves null pointers behind.
 * Destruction, move assignment and failed construction share release(). writePng() runs the
 * picture through memory: Cairo encodes it, libpng decodes it to plain rows, and libpng then
 * writes those rows to the file with other compression settings.
 */
#include "Canvas.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("canvas size must be positive, got " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
    // A context made from a failed surface is itself in an error state, so this one check covers
    // both calls.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        // The destructor does not run when a constructor throws, so both objects must be given
        // back here.
        release();
        throw std::runtime_error("cannot create a cairo context");
    }
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    release();
}

// The source keeps its width and height but loses both pointers, so its destructor frees nothing
// and it must not be drawn on.
Canvas::Canvas(Canvas&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_surface(std::exchange(other.m_surface, nullptr)),
      m_cr(std::exchange(other.m_cr, nullptr)) {
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test, self-assignment would destroy the very objects it is about to take over.
    if (this != &other) {
        release();
        m_width = other.m_width;
        m_height = other.m_height;
        m_surface = std::exchange(other.m_surface, nullptr);
        m_cr = std::exchange(other.m_cr, nullptr);
    }
    return *this;
}

// Clearing each pointer makes a second call harmless, and the null tests let it run on a
// moved-from canvas.
void Canvas::release() {
    if (m_cr) {
        cairo_destroy(m_cr);
        m_cr = nullptr;
    }
    if (m_surface) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
}

void Canvas::writePng(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_flush(m_surface);
    // Cairo encodes (and un-premultiplies) the pixels; its PNG is then read back and written again
    // without row filters at zlib's fastest level, which the game inflates about four times faster
    // for a file a few percent larger. The pixels are Cairo's, unchanged.
    std::vector<unsigned char> encoded;
    // Cairo may deliver the PNG in several pieces, so each one is appended to the vector passed as
    // closure.
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(m_surface, append, &encoded) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot encode " + path.string());
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, encoded.data(), encoded.size())) {
        throw std::runtime_error("cannot read back " + path.string() + ": " + image.message);
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // The format must be chosen before PNG_IMAGE_SIZE is evaluated, since it sets the bytes per
    // pixel: 100x50 takes 20000 bytes with alpha and 15000 without.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        throw std::runtime_error("cannot read back " + path.string() + ": " + image.message);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // Each step runs only if the one before succeeded, so a null info below stands for a failed
    // open as well as for either failed libpng allocation.
    png_structp png =
        file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + path.string());
    }
    // libpng reports errors by jumping back to this point, where they become an exception. Calls
    // that can fail must come after it, and no object with a destructor should be created below,
    // because the jump would skip its cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, image.width, image.height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const std::size_t rowBytes = PNG_IMAGE_ROW_STRIDE(image);
    for (png_uint_32 y = 0; y < image.height; ++y) {
        png_write_row(png, pixels.data() + rowBytes * y);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

} // namespace assetgen
