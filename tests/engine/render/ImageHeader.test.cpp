/*
 * Tests reading an image's size from its leading bytes and the separate decision whether that size
 * is acceptable. The inputs are small fixture files, some with their size fields overwritten in
 * memory, so huge dimensions need no huge files. Each case goes through ImageHeader::read for the
 * size and ImageHeader::check for the verdict.
 */
#include "engine/render/ImageHeader.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using stage::render::ImageHeader;
using Bytes = std::vector<std::uint8_t>;

Bytes fixture(const char* name) {
    std::ifstream in(std::string(SPOTDIFF_SOURCE_DIR) + "/tests/engine/render/fixtures/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JPEG fixture with its frame header claiming `w` x `h`.
Bytes jpegClaiming(int w, int h) {
    Bytes b = fixture("redblue8x8.jpg");
    // Starts past the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. After the marker come two length bytes and one precision byte, then height
    // before width, both big-endian: 40000 is stored as 9C 40. The bound keeps i + 8 inside the
    // buffer.
    for (std::size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = static_cast<std::uint8_t>(h >> 8);
            b[i + 6] = static_cast<std::uint8_t>(h);
            b[i + 7] = static_cast<std::uint8_t>(w >> 8);
            b[i + 8] = static_cast<std::uint8_t>(w);
            return b;
        }
    }
    ADD_FAILURE() << "no frame header in the fixture";
    return b;
}

Bytes pngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes b = fixture("pixels4x2.png");
    for (int i = 0; i < 4; ++i) {
        // Width sits at bytes 16 to 19 and height at 20 to 23, most significant byte first, so
        // 8193 becomes 00 00 20 01. The chunk's checksum is left as it was, so reading the size
        // must not depend on it.
        b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return b;
}

TEST(ImageHeaderTest, SizesAreReadFromTheHeaderAndCheckedAgainstTheLimits) {
    Bytes cut = fixture("redblue8x8.jpg");
    cut.resize(20);
    struct Case {
        const char* name;
        Bytes bytes;
        int width; // 0: no readable header
        int height;
        bool accepted;
    };
    // 4096 x 4096 is 16777216 pixels and passes; 8192 x 2049 is 8192 pixels more and fails. A
    // width of 2^32-1 does not fit an int and is expected to read as 0x7fffffff, not as a negative
    // number.
    const Case cases[] = {
        {"PNG", fixture("pixels4x2.png"), 4, 2, true},
        {"JPEG", fixture("redblue8x8.jpg"), 8, 8, true},
        {"JPEG at the pixel limit", jpegClaiming(4096, 4096), 4096, 4096, true},
        {"JPEG claiming 40000x40000", jpegClaiming(40000, 40000), 40000, 40000, false},
        {"JPEG over the pixel limit", jpegClaiming(8192, 2049), 8192, 2049, false},
        {"JPEG claiming zero rows", jpegClaiming(8, 0), 8, 0, false},
        {"PNG over the side limit", pngClaiming(8193, 1), 8193, 1, false},
        {"PNG claiming 2^32-1 wide", pngClaiming(0xffffffffu, 1), 0x7fffffff, 1, false},
        {"JPEG cut before its frame header", cut, 0, 0, false},
        {"not an image", fixture("not_an_image.png"), 0, 0, false},
        {"nothing", {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto header = ImageHeader::read(c.bytes);
        ASSERT_EQ(header.has_value(), c.width != 0);
        if (header) {
            EXPECT_EQ(header->width, c.width);
            EXPECT_EQ(header->height, c.height);
        }
        std::string error;
        EXPECT_EQ(ImageHeader::check(c.bytes, error).has_value(), c.accepted);
        // A refusal must come with a message, and an accepted image must leave the string empty.
        EXPECT_EQ(error.empty(), c.accepted) << error;
    }
}

} // namespace
