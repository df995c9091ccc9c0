#include "engine/backend/codec/PngReader.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace stage::backend::codec {
namespace {

struct MemorySource {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) {
        png_error(png, "file ends early");
    }
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// libpng's error text, kept in plain storage: the reading below longjmps out of libpng on an error.
struct Failure {
    char message[160] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::strncpy(failure->message, message ? message : "libpng error", sizeof failure->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {
}

enum class Direct { Read, Failed, NotThisWay };

// Reads an 8-bit RGB or RGBA file into `rows` (one pointer per output row of width * 4 bytes). No
// C++ object lives in this frame, as an error longjmps back into it.
Direct readDirect(std::span<const std::uint8_t> bytes, int width, int height, png_bytep* rows,
                  Failure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    if (!png) {
        std::strcpy(failure.message, "libpng: out of memory");
        return Direct::Failed;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::strcpy(failure.message, "libpng: out of memory");
        return Direct::Failed;
    }
    MemorySource source{bytes.data(), bytes.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Direct::Failed;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    // What the simplified API would convert otherwise than a straight copy (a palette, grey, a
    // transparent colour, interlacing, a file gamma or colour space) is left to it.
    const bool plain =
        depth == 8 && (colour == PNG_COLOR_TYPE_RGB || colour == PNG_COLOR_TYPE_RGB_ALPHA) &&
        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
        png_get_valid(png, info,
                      PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB) == 0 &&
        png_get_image_width(png, info) == static_cast<png_uint_32>(width) &&
        png_get_image_height(png, info) == static_cast<png_uint_32>(height);
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Direct::NotThisWay;
    }
    if (colour == PNG_COLOR_TYPE_RGB) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4u) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Direct::NotThisWay;
    }
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return Direct::Read;
}

std::optional<render::DecodedImage> readSimplified(std::span<const std::uint8_t> bytes, int width, int height,
                                                   std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    if (png.width != static_cast<png_uint_32>(width) || png.height != static_cast<png_uint_32>(height)) {
        error = "PNG header sizes disagree";
        png_image_free(&png);
        return std::nullopt;
    }
    if ((png.format & PNG_FORMAT_FLAG_LINEAR) != 0) {
        // 16-bit channels: libpng would convert them to sRGB, where SDL_image strips them; leave
        // those to the fallback so a picture reads the same either way.
        error = "16-bit PNG";
        png_image_free(&png);
        return std::nullopt;
    }
    // Straight (not premultiplied) 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    render::DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<render::DecodedImage> readPng(std::span<const std::uint8_t> bytes, int width, int height,
                                            std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "PNG of no size";
        return std::nullopt;
    }
    render::DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = image.pixels.data() + y * static_cast<std::size_t>(width) * 4u;
    }
    Failure failure;
    switch (readDirect(bytes, width, height, rows.data(), failure)) {
    case Direct::Read:
        return image;
    case Direct::Failed:
        error = failure.message;
        return std::nullopt;
    case Direct::NotThisWay:
        break;
    }
    return readSimplified(bytes, width, height, error);
}

} // namespace stage::backend::codec
