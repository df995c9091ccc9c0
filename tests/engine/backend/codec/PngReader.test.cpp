/*
 * Builds tiny PNG files in memory, whole or damaged, and checks what readPng makes of them. The
 * helpers stack up from big-endian numbers to chunks to a full file, with zlib supplying the
 * compression and the CRC. Each case holds a file and the RGBA pixels expected from it, or none
 * where the file must be refused.
 */
#include "engine/backend/codec/PngReader.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using stage::backend::codec::readPng;

// Most significant byte first, as PNG stores its numbers: 3 becomes 0, 0, 0, 3.
void putBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// The length counts the data alone, but the CRC covers the type and the data, so those two are
// joined first. The 13 bytes of an IHDR thus take 4 + 4 + 13 + 4 = 25 bytes in the file.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    putBig(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBig(out, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
}

// A 3 x 2 PNG of `channels` (3: RGB, 4: RGBA) 8-bit samples, unfiltered, its zlib stream passed
// through `edit` before it is put in its IDAT chunk (whose CRC then matches the edited bytes).
std::vector<std::uint8_t> png(int channels, const std::vector<std::uint8_t>& samples,
                              const std::function<void(std::vector<std::uint8_t>&)>& edit = {}) {
    constexpr int kW = 3, kH = 2;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < kH; ++y) {
        // Each row starts with its filter type, 0 for none. An RGBA row is therefore 1 + 12 = 13
        // bytes long.
        raw.push_back(0);
        raw.insert(raw.end(), samples.begin() + y * kW * channels, samples.begin() + (y + 1) * kW * channels);
    }
    // Starts as the upper bound for the buffer; compress2 then overwrites it with the real length,
    // to which the buffer is cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    z.resize(size);
    if (edit) {
        edit(z);
    }
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig(header, kW);
    putBig(header, kH);
    // Bit depth 8, then colour type 6 for RGBA or 2 for RGB, then default compression and
    // filtering and no interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", z);
    putChunk(out, "IEND", {});
    return out;
}

// The third pixel is blue with alpha 0, so a reader that multiplied colour by alpha would be
// caught.
const std::vector<std::uint8_t> kRgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,   0,   255, 0,
                                         10,  20, 30, 40,  50, 60,  70, 80,  200, 210, 220, 255};
const std::vector<std::uint8_t> kRgb = {255, 0,  0,  0,  255, 0,  0,   0,   255,
                                        10,  20, 30, 50, 60,  70, 200, 210, 220};

// Takes whole pixels only: the length has to be a multiple of 3.
std::vector<std::uint8_t> withOpaqueAlpha(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        out.insert(out.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    }
    return out;
}

TEST(PngReader, ReadsRgbAndRgbaAndRefusesDamagedDataWhateverItsChecksum) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::uint8_t> want; // empty: refused
    };
    std::vector<std::uint8_t> badCrc = png(4, kRgba);
    // A byte of the IDAT chunk's data changed after its CRC was taken.
    badCrc[8 + 25 + 8 + 4] ^= 0x40;
    const std::vector<std::uint8_t> whole = png(4, kRgba);
    const std::vector<Case> cases = {
        {"RGBA", png(4, kRgba), kRgba},
        {"RGB, given opaque alpha", png(3, kRgb), withOpaqueAlpha(kRgb)},
        // The zlib stream's own checksum is not checked: the chunk's CRC already guards the bytes.
        {"a wrong Adler-32 under a right CRC", png(4, kRgba, [](auto& z) { z.back() ^= 0x01; }), kRgba},
        {"a wrong CRC", badCrc, {}},
        {"a zlib stream cut short", png(4, kRgba, [](auto& z) { z.resize(z.size() / 2); }), {}},
        {"a file cut inside its pixel data", {whole.begin(), whole.begin() + 8 + 25 + 8 + 6}, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto image = readPng(c.file, 3, 2, error);
        // A refusal has to give no image and also say why.
        if (c.want.empty()) {
            EXPECT_FALSE(image) << c.name;
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(image) << c.name << ": " << error;
        EXPECT_EQ(image->width, 3) << c.name;
        EXPECT_EQ(image->height, 2) << c.name;
        EXPECT_EQ(image->pixels, c.want) << c.name;
    }
}

} // namespace
