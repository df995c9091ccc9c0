/*
 * Checks that PictureFile::load turns a sideways or upside-down stored picture upright. Each case
 * starts from one two-colour picture, turns it back as a phone would store it, and hands it with a
 * hand-built orientation block to a JPEG, WebP or PNG writer. The writers share one signature so
 * that a single table can drive them; they return whole files as bytes, which the fixture saves to
 * its own temporary folder and loads again. Size and colour of the result then show whether the
 * turn was made.
 */
#include "ExifOrientation.hpp"
#include "JpegWriter.hpp"
#include "PictureFile.hpp"

#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <webp/encode.h>

namespace fs = std::filesystem;
using levelmaker::ExifOrientation;

namespace {

using Bytes = std::vector<unsigned char>;

// Pixels are 0xAARRGGBB and fully opaque, so cairo's premultiplied format holds the same numbers.
// Red and blue lie 192 or more apart in two channels, far beyond the tolerance of near().
constexpr std::uint32_t kRed = 0xFFE0201Cu;
constexpr std::uint32_t kBlue = 0xFF2040E0u;

// Upright, 48 x 24: red on the left, blue on the right.
assetgen::Image upright() {
    // The sides differ so that a quarter turn left undone shows as 24 x 48; a half turn left
    // undone shows as swapped colours.
    assetgen::Image image{48, 24, std::vector<std::uint32_t>(48 * 24)};
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 48; ++x) {
            image.pixels[static_cast<std::size_t>(y) * 48 + x] = x < 24 ? kRed : kBlue;
        }
    }
    return image;
}

// A bare little-endian TIFF block whose first directory holds only the orientation.
Bytes tiff(int orientation) {
    // The directory starts at offset 8 and has one entry: tag 0x0112, type 3 (a 16-bit number),
    // count 1, then the value padded to four bytes. Four zero bytes end the chain of directories,
    // 26 bytes in all.
    return {'I',
            'I',
            42,
            0,
            8,
            0,
            0,
            0,
            1,
            0,
            0x12,
            0x01,
            3,
            0,
            1,
            0,
            0,
            0,
            static_cast<unsigned char>(orientation),
            0,
            0,
            0,
            0,
            0,
            0,
            0};
}

// RIFF sizes are little-endian and PNG fields big-endian: 10 becomes 0A 00 00 00 or 00 00 00 0A.
void put32(Bytes& out, std::uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (big ? 24 - 8 * i : 8 * i)));
    }
}

// The checksum PNG asks for, worked out bit by bit without a table; the start value of all ones
// and the final inversion are part of its definition.
std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) {
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    return ~c;
}

// Puts an APP1 segment straight after the two-byte start marker. The Exif header is added here, so
// `block` must come without it.
Bytes jpegWith(const assetgen::Image& stored, const Bytes& block) {
    const Bytes plain = assetgen::JpegWriter(95).encode(stored);
    Bytes out(plain.begin(), plain.begin() + 2);
    Bytes payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), block.begin(), block.end());
    // The segment length counts its own two bytes but not the marker: 26 bytes of block, 6 of
    // header and 2 make 34.
    const std::size_t length = payload.size() + 2;
    out.insert(out.end(),
               {0xFF, 0xE1, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), plain.begin() + 2, plain.end());
    return out;
}

// A lossless WebP in the extended container, the EXIF chunk after the picture.
Bytes webpWith(const assetgen::Image& stored, const Bytes& block) {
    std::uint8_t* encoded = nullptr;
    // On a little-endian machine a 0xAARRGGBB pixel lies in memory as B, G, R, A, the order this
    // encoder takes.
    const std::size_t size =
        WebPEncodeLosslessBGRA(reinterpret_cast<const std::uint8_t*>(stored.pixels.data()), stored.width,
                               stored.height, stored.width * 4, &encoded);
    const Bytes simple(encoded, encoded + size);
    WebPFree(encoded);
    // Holds all that follows the RIFF size field, so that its final length is the value of that
    // field.
    Bytes body{'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    put32(body, 10, false);
    // The flag announces an EXIF chunk; three reserved bytes follow it.
    body.insert(body.end(), {0x08, 0, 0, 0});
    // The canvas sides are stored less one in 24 bits, so 48 is written as 47, 0, 0.
    for (const int side : {stored.width - 1, stored.height - 1}) {
        body.insert(body.end(), {static_cast<unsigned char>(side), static_cast<unsigned char>(side >> 8),
                                 static_cast<unsigned char>(side >> 16)});
    }
    // Skips the 12 bytes of the simple file's own RIFF header and keeps the chunk with its name
    // and size.
    body.insert(body.end(), simple.begin() + 12, simple.end()); // the VP8L chunk
    body.insert(body.end(), {'E', 'X', 'I', 'F'});
    put32(body, static_cast<std::uint32_t>(block.size()), false);
    body.insert(body.end(), block.begin(), block.end());
    // Chunks start at even offsets. The padding byte is left out of the chunk's size but counts in
    // the RIFF size.
    if (block.size() % 2 != 0) {
        body.push_back(0);
    }
    Bytes out{'R', 'I', 'F', 'F'};
    put32(out, static_cast<std::uint32_t>(body.size()), false);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A PNG with an eXIf chunk right after its header.
Bytes pngWith(const assetgen::Image& stored, const Bytes& block) {
    // The surface draws on these pixels without copying them, so the copy is declared first and
    // outlives it.
    assetgen::Image copy = stored;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(copy.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, copy.width, copy.height, copy.width * 4),
        &cairo_surface_destroy);
    Bytes plain;
    cairo_surface_write_to_png_stream(
        surface.get(),
        [](void* closure, const unsigned char* data, unsigned int n) {
            // cairo delivers the file in pieces, so each call appends to what came before.
            auto* out = static_cast<Bytes*>(closure);
            out->insert(out->end(), data, data + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &plain);
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13, checksum 4.
    constexpr std::size_t kAfterHeader = 8 + 25;
    Bytes chunk;
    put32(chunk, static_cast<std::uint32_t>(block.size()), true);
    chunk.insert(chunk.end(), {'e', 'X', 'I', 'f'});
    chunk.insert(chunk.end(), block.begin(), block.end());
    // The checksum covers type and data but not the length, hence the skipped first four bytes.
    put32(chunk, crc32(chunk.data() + 4, chunk.size() - 4), true);
    Bytes out(plain.begin(), plain.begin() + kAfterHeader);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), plain.begin() + kAfterHeader, plain.end());
    return out;
}

class PhotoReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("levelmaker-photo-reader-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    assetgen::Image load(const std::string& name, const Bytes& bytes) const {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return levelmaker::PictureFile::load((m_dir / name).string());
    }

    fs::path m_dir;
};

// Compares blue, green and red and ignores alpha; 24 steps a channel leave room for JPEG loss.
bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) {
            return false;
        }
    }
    return true;
}

// A phone's picture stored turned, with the orientation in its EXIF data, reads upright from a JPEG,
// a WebP and a PNG alike; the raw block may carry the APP1 header or not.
TEST_F(PhotoReaderTest, EachFormatShowsAPhonesPictureUpright) {
    using Writer = Bytes (*)(const assetgen::Image&, const Bytes&);
    struct Format {
        const char* extension;
        Writer write;
    };
    const Format formats[] = {{".jpg", jpegWith}, {".webp", webpWith}, {".png", pngWith}};
    for (const Format& f : formats) {
        for (const int orientation : {3, 6, 8}) {
            SCOPED_TRACE(std::string(f.extension) + " orientation " + std::to_string(orientation));
            // What the phone stores: the upright picture turned back.
            const int inverse = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
            const assetgen::Image stored = ExifOrientation::apply(upright(), inverse);
            Bytes block = tiff(orientation);
            // Gives WebP and PNG the block with the header for orientation 8 and bare for 3 and 6,
            // so both forms are read. JPEG is left out because jpegWith adds the header itself.
            if (orientation == 8 && std::string(f.extension) != ".jpg") {
                block.insert(block.begin(), {'E', 'x', 'i', 'f', 0, 0});
            }
            const auto shown = load(std::string("phone-") + std::to_string(orientation) + f.extension,
                                    f.write(stored, block));
            // A wrong size ends the test here, since the sample points below assume 48 x 24.
            ASSERT_EQ(shown.width, 48);
            ASSERT_EQ(shown.height, 24);
            // Both sample points lie 18 px or so from the colour boundary at x = 24, clear of any
            // blur JPEG leaves there.
            EXPECT_TRUE(near(shown.at(6, 12), kRed)) << std::hex << shown.at(6, 12);
            EXPECT_TRUE(near(shown.at(42, 12), kBlue)) << std::hex << shown.at(42, 12);
        }
    }
}

} // namespace
