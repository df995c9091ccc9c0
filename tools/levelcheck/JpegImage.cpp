/*
 * Turns JPEG data or raw RGB triples into a picture held as one tightly packed byte buffer.
 * Loading from a file and decoding from memory differ only in the source they attach; both then
 * run through one decode routine. That routine leaves libjpeg by longjmp on an error or a warning
 * and turns the jump into an exception carrying the caller's name for the data.
 */
#include "JpegImage.hpp"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace levelcheck {
namespace {

struct ErrorManager {
    // Must stay the first member: onError casts the jpeg_error_mgr pointer held by libjpeg back to
    // the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    // libjpeg does not expect error_exit to return, so control goes back to the setjmp in read,
    // with the text already stored in message.
    std::longjmp(err->jump, 1);
}

// Corrupt data is an error, not a warning to decode past.
void onWarning(j_common_ptr info, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped here.
    if (level < 0) {
        onError(info);
    }
}

} // namespace

JpegImage JpegImage::fromRgb(int width, int height, std::vector<std::uint8_t> rgb) {
    // The signs are tested first because a negative width would become huge as size_t. A 2 x 2
    // picture needs exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
        throw std::invalid_argument("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " given " + std::to_string(rgb.size()) + " bytes");
    }
    JpegImage image;
    image.m_width = width;
    image.m_height = height;
    image.m_rgb = std::move(rgb);
    return image;
}

JpegImage JpegImage::load(const std::string& path) {
    // The owner closes the file on return and also when read throws.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    return read(path, [&](jpeg_decompress_struct& info) { jpeg_stdio_src(&info, file.get()); });
}

JpegImage JpegImage::decode(const std::vector<unsigned char>& bytes, const std::string& name) {
    return read(name, [&](jpeg_decompress_struct& info) {
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    });
}

JpegImage JpegImage::read(const std::string& name,
                          const std::function<void(jpeg_decompress_struct&)>& attach) {
    JpegImage image;
    jpeg_decompress_struct info{};
    ErrorManager err{};
    // Fills in the default handlers, so the two replacements have to come after it.
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onWarning;
    // libjpeg reports errors by longjmp; the image buffer is sized before any row is read and nothing
    // else with a destructor is created in between.
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error(name + " is not a readable JPEG: " + err.message);
    }
    jpeg_create_decompress(&info);
    attach(info);
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which chooses a default, and starting, which fixes the
    // output format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.m_width = static_cast<int>(info.output_width);
    image.m_height = static_cast<int>(info.output_height);
    image.m_rgb.resize(static_cast<std::size_t>(image.m_width) * image.m_height * 3);
    while (info.output_scanline < info.output_height) {
        // output_scanline moves on with each row read, so it serves as both loop counter and row
        // offset.
        JSAMPROW row = &image.m_rgb[static_cast<std::size_t>(info.output_scanline) * image.m_width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

} // namespace levelcheck
