/*
 * Checks that files claiming giant pictures are refused on their claimed size, with a message that
 * says so. The WebP cases are bare headers put together by hand and go straight to
 * PictureHeader::check, among them modest sizes that must pass. The HEIC case needs a real file,
 * so a small picture is encoded, its size field is overwritten, and the result goes through
 * PictureFile::load. Both tests write into one temporary folder that the fixture makes before and
 * removes after each test.
 */
#include "PictureHeader.hpp"
#include "PictureFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <libheif/heif.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using levelmaker::PictureFile;
using levelmaker::PictureHeader;

namespace {

// Lowest byte first, as RIFF stores its numbers; the HEIC size further down is written highest
// byte first.
void put32le(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

void put24le(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 3; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A lossless WebP header claiming width x height, and nothing of a picture after it.
std::string losslessWebp(std::uint32_t width, std::uint32_t height) {
    // The signature byte that opens a lossless WebP stream.
    std::string chunk = "\x2f";
    // Each side is stored less one in 14 bits, width lowest: 590 x 550 gives 589 | 549 << 14. A
    // side above 16384 would spill out of its field, so larger claims need the extended header.
    put32le(chunk, (width - 1) | (height - 1) << 14);
    chunk.append(32, '\0');
    std::string out = "RIFF";
    // The RIFF size counts the WEBP tag (4), the chunk's name and size (8) and the chunk itself,
    // here 4 + 8 + 37 = 49.
    put32le(out, static_cast<std::uint32_t>(4 + 8 + chunk.size()));
    out += "WEBPVP8L";
    put32le(out, static_cast<std::uint32_t>(chunk.size()));
    return out + chunk;
}

// An extended WebP header (VP8X) with a canvas of width x height.
std::string extendedWebp(std::uint32_t width, std::uint32_t height) {
    // Four zero bytes: no feature flags set, and the reserved bytes.
    std::string chunk(4, '\0');
    // Sides are stored less one in 24 bits, which leaves room for the 16000000 px wide case.
    put24le(chunk, width - 1);
    put24le(chunk, height - 1);
    std::string out = "RIFF";
    put32le(out, static_cast<std::uint32_t>(4 + 8 + chunk.size()));
    out += "WEBPVP8X";
    put32le(out, static_cast<std::uint32_t>(chunk.size()));
    return out + chunk;
}

// A small real HEIC picture whose image-size property is then rewritten to claim width x height.
std::string lyingHeic(const fs::path& path, std::uint32_t width, std::uint32_t height) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> ctx(heif_context_alloc(), &heif_context_free);
    heif_encoder* raw = nullptr;
    // Without an HEVC encoder in the libheif installation the test fails with this message rather
    // than being skipped.
    if (heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &raw).code != 0) {
        throw std::runtime_error("no HEVC encoder");
    }
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(raw, &heif_encoder_release);
    heif_image* rawImage = nullptr;
    heif_image_create(64, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &rawImage);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, &heif_image_release);
    heif_image_add_plane(image.get(), heif_channel_interleaved, 64, 64, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < 64; ++y) {
        // Each row is one grey, from 0 to 252, three bytes a pixel. Rows are stepped by `stride`,
        // which may be more than 64 * 3.
        std::fill(plane + y * stride, plane + y * stride + 64 * 3, static_cast<std::uint8_t>(y * 4));
    }
    if (heif_context_encode_image(ctx.get(), image.get(), encoder.get(), nullptr, nullptr).code != 0 ||
        heif_context_write_to_file(ctx.get(), path.c_str()).code != 0) {
        throw std::runtime_error("cannot encode " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Finds the first size property by its four-letter type. Four bytes of version and flags
    // follow the type, so the width starts 8 bytes and the height 12 bytes after the match.
    const auto ispe = bytes.find("ispe");
    if (ispe == std::string::npos) {
        throw std::runtime_error("no image size in " + path.string());
    }
    for (int i = 0; i < 4; ++i) {
        // Highest byte first: 20000 is written as 00 00 4E 20. The length of the file stays the
        // same, so offsets stored elsewhere in it still hold.
        bytes[ispe + 8 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
        bytes[ispe + 12 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

class PictureHeaderTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_dir); }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path write(const std::string& name, const std::string& bytes) const {
        // The unnamed stream closes at the end of this statement, so the path returned names a
        // finished file. An existing file of that name is replaced.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    }

    fs::path m_dir = fs::temp_directory_path() / ("picture-header-" + std::to_string(::getpid()));
};

} // namespace

// A few bytes claiming a giant picture are refused by their header, whatever the file is named,
// before a decoder is asked for the pixels.
TEST_F(PictureHeaderTest, GiantWebpHeadersAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        bool allowed;
    };
    // The misnamed case has WebP bytes under a .png name, so the check must go by content. The
    // wide case is only 4 px high yet claims 64 million pixels, against 12 million for the largest
    // one allowed.
    const Case cases[] = {
        {"lossless.webp", losslessWebp(16000, 16000), false},
        {"extended.webp", extendedWebp(60000, 60000), false},
        {"wide.webp", extendedWebp(16000000, 4), false},
        {"misnamed.png", losslessWebp(16000, 16000), false},
        {"small.webp", losslessWebp(590, 550), true},
        {"small extended.webp", extendedWebp(4000, 3000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(PictureHeader::check(write(c.name, c.bytes).string(), why), c.allowed) << why;
        if (!c.allowed) {
            // Makes sure the refusal is about the claimed size and not, say, an unreadable file.
            EXPECT_NE(why.find("claims"), std::string::npos) << why;
        }
    }
}

TEST_F(PictureHeaderTest, AHeicClaimingAGiantPictureIsRefusedBeforeDecoding) {
    const fs::path path = m_dir / "giant.heic";
    const std::string bytes = lyingHeic(path, 20000, 20000);
    // lyingHeic leaves the honest 64 x 64 file at this path and returns the altered bytes, so they
    // have to be written over it before loading.
    write("giant.heic", bytes);
    try {
        PictureFile::load(path.string());
        // Reached only when load returns normally; the catch below expects the exact size in the
        // message, so another runtime error fails the test too.
        ADD_FAILURE() << "a HEIC claiming 20000 x 20000 pixels was decoded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("claims 20000 x 20000 pixels"), std::string::npos) << e.what();
    }
}
