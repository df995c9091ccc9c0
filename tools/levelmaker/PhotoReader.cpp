#include "PhotoReader.hpp"

#include "ExifOrientation.hpp"
#include "JpegErrors.hpp"
#include "PictureHeader.hpp"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <memory>
#include <stdexcept>
#include <vector>
#include <webp/decode.h>

namespace levelmaker {
namespace {

std::uint32_t opaque(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// An RGBA pixel laid over white.
std::uint32_t overWhite(const std::uint8_t* p) {
    const int a = p[3];
    auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return opaque(mix(p[0]), mix(p[1]), mix(p[2]));
}

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The same cap on the picture's size as PictureHeader puts on JPEG and PNG headers, before decoding.
void tooLarge(const std::string& path, int w, int h) {
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > PictureHeader::kMaxPixels) {
        throw std::runtime_error(path + " claims " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels; the level maker reads pictures of up to " +
                                 std::to_string(PictureHeader::kMaxPixels / 1'000'000) + " million pixels");
    }
}

} // namespace

assetgen::Image PhotoReader::jpeg(const std::string& path) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    assetgen::Image image;
    std::vector<std::uint8_t> row;
    int orientation = 1;
    jpeg_decompress_struct info{};
    levelcheck::JpegErrors err{};
    info.err = err.install();
    // libjpeg reports errors by longjmp; everything with a destructor exists before setjmp.
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error(path + " is not a readable JPEG: " + err.message);
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    for (auto* m = info.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            orientation = ExifOrientation::read(m->data, m->data_length);
            if (orientation != 1) {
                break;
            }
        }
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Adobe's applications write CMYK inverted (0 is full ink) and say so with their APP14 marker.
    const bool inverted = cmyk && info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    row.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        const auto y = static_cast<std::size_t>(info.output_scanline);
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t& out = image.pixels[y * image.width + x];
            if (cmyk) {
                const std::uint8_t* p = &row[static_cast<std::size_t>(x) * 4];
                auto channel = [&](int c) {
                    const int ink = inverted ? 255 - p[c] : p[c];
                    const int black = inverted ? 255 - p[3] : p[3];
                    return (255 - ink) * (255 - black) / 255;
                };
                out = opaque(channel(0), channel(1), channel(2));
            } else {
                const std::uint8_t* p = &row[static_cast<std::size_t>(x) * 3];
                out = opaque(p[0], p[1], p[2]);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return ExifOrientation::apply(image, orientation);
}

assetgen::Image PhotoReader::webp(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readAll(path);
    int w = 0;
    int h = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) {
        throw std::runtime_error(path + " is not a readable WebP picture");
    }
    tooLarge(path, w, h);
    std::unique_ptr<std::uint8_t, decltype(&WebPFree)> rgba(
        WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h), &WebPFree);
    if (!rgba) {
        throw std::runtime_error(path + " is not a readable WebP picture");
    }
    assetgen::Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = overWhite(rgba.get() + i * 4);
    }
    return image;
}

assetgen::Image PhotoReader::heic(const std::string& path) {
    auto fail = [&](const heif_error& e) {
        throw std::runtime_error(path + " is not a readable HEIC/HEIF picture: " + e.message);
    };
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        &heif_context_free);
    if (heif_error e = heif_context_read_from_file(context.get(), path.c_str(), nullptr); e.code != 0) {
        fail(e);
    }
    heif_image_handle* rawHandle = nullptr;
    if (heif_error e = heif_context_get_primary_image_handle(context.get(), &rawHandle); e.code != 0) {
        fail(e);
    }
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        rawHandle, &heif_image_handle_release);
    tooLarge(path, heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    heif_image* rawImage = nullptr;
    // The decoder applies the file's rotation and mirroring itself.
    if (heif_error e = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                         heif_chroma_interleaved_RGBA, nullptr);
        e.code != 0) {
        fail(e);
    }
    std::unique_ptr<heif_image, decltype(&heif_image_release)> decoded(rawImage, &heif_image_release);
    int stride = 0;
    const std::uint8_t* plane =
        heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    if (plane == nullptr) {
        throw std::runtime_error(path + " is not a readable HEIC/HEIF picture: no colour plane");
    }
    assetgen::Image image;
    image.width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    image.height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                overWhite(plane + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4);
        }
    }
    return image;
}

} // namespace levelmaker
