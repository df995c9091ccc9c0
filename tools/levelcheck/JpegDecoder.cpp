// The picture decoder of the native builds: libjpeg, whose errors arrive by longjmp.
#include "JpegImage.hpp"
#include "JpegErrors.hpp"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace levelcheck {

bool JpegImage::decodeBytes(const std::string& bytes, JpegImage& out, std::string& why) {
    JpegImage image;
    jpeg_decompress_struct info{};
    JpegErrors err{};
    info.err = err.install();
    // The image buffer is sized before any row is read and nothing else with a destructor is created
    // between setjmp and the last libjpeg call, so the jump skips no cleanup but the decompressor's.
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&info);
        why = err.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.m_width = static_cast<int>(info.output_width);
    image.m_height = static_cast<int>(info.output_height);
    image.m_rgb.resize(static_cast<std::size_t>(image.m_width) * image.m_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &image.m_rgb[static_cast<std::size_t>(info.output_scanline) * image.m_width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(image);
    return true;
}

} // namespace levelcheck
