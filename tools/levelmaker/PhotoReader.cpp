/*
 * Decodes JPEG, WebP, PNG and HEIC files into opaque ARGB images that stand upright. The first
 * three read the orientation from the file's metadata and finish with ExifOrientation::apply,
 * while HEIC leaves turning to its decoder. webp() and heic() check the claimed size themselves
 * before decoding; jpeg() and png() do not, and PictureFile::load runs PictureHeader::check ahead
 * of them. Library objects are mostly held by unique_ptr, so a throw releases them; the libjpeg
 * state is the exception and is destroyed by hand.
 */
#include "PhotoReader.hpp"

#include "ExifOrientation.hpp"
#include "JpegErrors.hpp"
#include "PictureHeader.hpp"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <memory>
#include <stdexcept>
#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>

namespace levelmaker {
namespace {

// Each part must already lie in 0..255: nothing is masked, so a larger value would spill into the
// next channel.
std::uint32_t opaque(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// An RGBA pixel laid over white.
std::uint32_t overWhite(const std::uint8_t* p) {
    const int a = p[3];
    // Expects colour not yet multiplied by alpha. Adding 127 rounds to nearest: black at alpha 128
    // gives (0 + 32385 + 127) / 255 = 127, and alpha 0 gives 255, plain white.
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
    // The product is taken in 64 bits, since 60000 x 60000 would overflow an int.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > PictureHeader::kMaxPixels) {
        throw std::runtime_error(path + " claims " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels; the level maker reads pictures of up to " +
                                 std::to_string(PictureHeader::kMaxPixels / 1'000'000) + " million pixels");
    }
}

// The orientation an EXIF chunk of a WebP file gives; 1 without one.
int webpOrientation(const std::vector<std::uint8_t>& bytes) {
    const WebPData data{bytes.data(), bytes.size()};
    std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> demux(WebPDemux(&data), &WebPDemuxDelete);
    if (!demux) {
        return 1;
    }
    WebPChunkIterator chunk{};
    int orientation = 1;
    if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk)) {
        // The chunk's bytes point into the file's buffer, so they are read here, before the
        // iterator and demuxer are released.
        orientation = ExifOrientation::readTiff(chunk.chunk.bytes, chunk.chunk.size);
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before shifting, as a top byte of 0x80 or more would
    // overflow a signed int. The bytes 00 00 01 02 give 258.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The orientation an eXIf chunk of a PNG file gives; 1 without one. Chunks are walked by their
// lengths, every one checked against what the file holds.
int pngOrientation(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        return 1;
    }
    std::size_t at = sizeof kSignature;
    // The subtraction cannot wrap: `at` starts within the file and the length check below keeps
    // each step inside it. The 12 bytes are a chunk's length, type and checksum, four each.
    while (bytes.size() - at >= 12) {
        const std::size_t length = bigEndian32(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        // Comparing with what remains, rather than adding length to `at`, avoids overflow. In a
        // 100-byte file with `at` at 33, up to 100 - 33 - 12 = 55 data bytes are accepted.
        if (length > bytes.size() - at - 12) {
            return 1;
        }
        if (std::memcmp(type, "eXIf", 4) == 0) {
            return ExifOrientation::readTiff(&bytes[at + 8], length);
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return 1;
        }
        // The first chunk, IHDR, holds 13 data bytes, so the walk goes from 8 to 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return 1;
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
    // Zeroed, so that jpeg_destroy_decompress in the error branch also works if creating the
    // decoder is what failed.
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
    // Must come before jpeg_read_header, which otherwise skips these markers. 0xFFFF is large
    // enough to keep a marker whole.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // A file can hold several APP1 markers, as XMP uses them too, so the search goes on until one
    // gives an orientation other than 1.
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
    // libjpeg turns grey and YCbCr into RGB and YCCK into CMYK, but does not turn CMYK into RGB;
    // that last step is done per pixel below.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size and component count are settled only once jpeg_start_decompress has run.
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    row.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const auto y = static_cast<std::size_t>(info.output_scanline);
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&info, &rows, 1);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t& out = image.pixels[y * image.width + x];
            if (cmyk) {
                const std::uint8_t* p = &row[static_cast<std::size_t>(x) * 4];
                // Ink and black each dim the light: ink 51 without black gives 204 x 255 / 255 =
                // 204, and full black gives 0. In the inverted form the same ink is stored as 204.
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
    // This reads only the header, so an oversized picture is refused before memory for its pixels
    // is allocated.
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
    // WebPDecodeRGBA packs its rows without padding, so one index runs through both buffers.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = overWhite(rgba.get() + i * 4);
    }
    return ExifOrientation::apply(image, webpOrientation(bytes));
}

assetgen::Image PhotoReader::png(const std::string& path) {
    using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    // Cairo reports failure through a surface in an error state, not a null pointer, hence the
    // status check.
    SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(path + ": not a readable PNG (" +
                                 cairo_status_to_string(cairo_surface_status(png.get())) + ")");
    }
    assetgen::Image image;
    image.width = cairo_image_surface_get_width(png.get());
    image.height = cairo_image_surface_get_height(png.get());
    // Painting over opaque white flattens transparency. Cairo's pixels are already multiplied by
    // alpha, so overWhite() would not suit them.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFFFFFFFFu);
    SurfacePtr target(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4),
        &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(target.get()), &cairo_destroy);
    cairo_set_source_surface(cr.get(), png.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(target.get());
    // Cairo does not pass on the eXIf chunk, so the file is read a second time for it.
    return ExifOrientation::apply(image, pngOrientation(readAll(path)));
}

assetgen::Image PhotoReader::heic(const std::string& path) {
    // This always throws, so the code after each check runs only on success.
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
    // The handle knows the size before the costly decoding starts.
    tooLarge(path, heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    heif_image* rawImage = nullptr;
    // The decoder applies the file's rotation and mirroring itself.
    if (heif_error e = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                         heif_chroma_interleaved_RGBA, nullptr);
        e.code != 0) {
        fail(e);
    }
    std::unique_ptr<heif_image, decltype(&heif_image_release)> decoded(rawImage, &heif_image_release);
    // Rows may be padded, so the source is stepped by stride and not by width x 4; the output has
    // no padding.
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
    // No ExifOrientation::apply here: the picture is already upright and would be turned twice.
    return image;
}

} // namespace levelmaker
