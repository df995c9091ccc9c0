/*
 * Checks how a picture's Exif orientation is read and undone, without needing a picture file. One
 * test sends a tiny numbered picture through apply and compares the pixel order, the other builds
 * Exif blocks byte by byte for read. Values and blocks that make no sense must end as the
 * unchanged picture or as orientation 1.
 */
#include "ExifOrientation.hpp"

#include <gtest/gtest.h>

#include <vector>

using levelmaker::ExifOrientation;

namespace {

// A 3 x 2 picture whose pixels are numbered row by row:  0 1 2 / 3 4 5.
assetgen::Image numbered() {
    return {3, 2, {0, 1, 2, 3, 4, 5}};
}

TEST(ExifOrientationTest, EachOrientationShowsThePictureUpright) {
    struct Case {
        int orientation;
        int width;
        std::vector<std::uint32_t> shown;
    };
    // Orientations 5 to 8 swap the sides, so the 3 x 2 picture comes out 2 wide: for 6 the first
    // row shown is 3 0, the left column read upwards. 9 lies outside 1 to 8 and changes nothing.
    const Case cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}},
        {4, 3, {3, 4, 5, 0, 1, 2}}, {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
        {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}}, {9, 3, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto out = ExifOrientation::apply(numbered(), c.orientation);
        EXPECT_EQ(out.width, c.width);
        EXPECT_EQ(out.pixels, c.shown);
    }
}

TEST(ExifOrientationTest, ReadsTheTagInEitherByteOrderAndSurvivesDamage) {
    auto block = [](bool little, int value, std::size_t cut = 0) {
        std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
        const std::vector<std::uint8_t> ii = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0,
                                              0x0F, 0x01, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, // Make, first
                                              0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(value), 0, 0, 0};
        const std::vector<std::uint8_t> mm = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                                              0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(value), 0, 0};
        const auto& t = little ? ii : mm;
        b.insert(b.end(), t.begin(), t.end() - static_cast<std::ptrdiff_t>(cut));
        return b;
    };
    const auto little = block(true, 6);
    const auto big = block(false, 8);
    EXPECT_EQ(ExifOrientation::read(little.data(), little.size()), 6);
    EXPECT_EQ(ExifOrientation::read(big.data(), big.size()), 8);
    // Cutting 8 bytes leaves the orientation entry its tag and type but neither count nor value,
    // so the reader has to respect the length it is given.
    const auto cut = block(true, 6, 8);
    EXPECT_EQ(ExifOrientation::read(cut.data(), cut.size()), 1);
    const auto wild = block(false, 77);
    EXPECT_EQ(ExifOrientation::read(wild.data(), wild.size()), 1);
    const std::vector<std::uint8_t> other = {'X', 'M', 'P', 0, 0, 0, 'I', 'I', 42, 0};
    EXPECT_EQ(ExifOrientation::read(other.data(), other.size()), 1);
}

} // namespace
