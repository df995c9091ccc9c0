/*
 * Turns a picture into JPEG bytes in memory, then stores them on disk. Encoding finishes before
 * the target is opened, so a picture that cannot be encoded leaves an existing file untouched.
 * Failures inside libjpeg and failures of the file both reach the caller as std::runtime_error.
 */
#include "JpegWriter.hpp"

#include "JpegErrors.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {
void JpegWriter::write(const std::string& path, const Image& image) const {
    const auto bytes = encode(image);
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot open " + path + " for writing");
    }
    // Flushing here brings out errors of buffered data; the fclose run by the unique_ptr has its
    // result dropped.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<unsigned char> JpegWriter::encode(const Image& image) const {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
    jpeg_compress_struct info{};
    levelcheck::JpegErrors err{};
    info.err = err.install();
    // libjpeg reports errors by longjmp; the row buffer exists before, and nothing else with a destructor is
    // created until the compressor is finished.
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error(std::string("cannot encode a picture: ") + err.message);
    }
    jpeg_create_compress(&info);
    // With a null buffer and size 0, libjpeg allocates the output itself and leaves freeing it to
    // the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; they also reset quality and
    // sampling, so those follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, m_quality, TRUE);
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            // Alpha is dropped: 0xFF336699 gives the bytes 0x33, 0x66, 0x99.
            const std::uint32_t v = image.at(x, y);
            row[x * 3 + 0] = static_cast<unsigned char>(v >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(v >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(v);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out what is still pending; buffer and size are final only after this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace assetgen
