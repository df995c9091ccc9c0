/*
 * Decodes small fixture files and damaged copies of them from memory. A success gives four bytes
 * per pixel in RGBA order with the top row first; a failure gives no image and a non-empty reason.
 */
#include "engine/backend/sdl/SdlImageDecoder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using stage::backend::sdl::SdlImageDecoder;

// A file that cannot be opened yields an empty vector, so a missing fixture shows up as a decoding
// failure.
std::vector<std::uint8_t> fixture(const char* name) {
    std::ifstream in(std::string(SPOTDIFF_SOURCE_DIR) + "/tests/engine/render/fixtures/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SdlImageDecoderTest, PngKeepsStraightAlphaAndRowOrder) {
    std::string error;
    auto image = SdlImageDecoder().decode(fixture("pixels4x2.png"), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 4);
    ASSERT_EQ(image->height, 2);
    ASSERT_EQ(image->pixels.size(), 32u);
    // Pixel 3 of row 0 starts at byte 3 * 4 = 12. Premultiplied alpha would have turned its white
    // into 128, 128, 128.
    const std::vector<std::uint8_t> firstRowLast(image->pixels.begin() + 12, image->pixels.begin() + 16);
    EXPECT_EQ(firstRowLast, (std::vector<std::uint8_t>{255, 255, 255, 128}));
    // Pixel 1 of row 1 starts at byte (4 + 1) * 4 = 20.
    const std::vector<std::uint8_t> secondRowSecond(image->pixels.begin() + 20, image->pixels.begin() + 24);
    EXPECT_EQ(secondRowSecond, (std::vector<std::uint8_t>{255, 255, 0, 255}));
}

TEST(SdlImageDecoderTest, JpegDecodesOpaqueWithTheTopHalfRed) {
    std::string error;
    auto image = SdlImageDecoder().decode(fixture("redblue8x8.jpg"), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 8);
    ASSERT_EQ(image->height, 8);
    // Rows 1 and 6 stay clear of the colour boundary in the middle, and the loose limits allow for
    // JPEG's lossy colours.
    const std::uint8_t* top = &image->pixels[(1 * 8 + 3) * 4];
    const std::uint8_t* bottom = &image->pixels[(6 * 8 + 3) * 4];
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_LT(bottom[0], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_EQ(top[3], 255);
}

TEST(SdlImageDecoderTest, GarbageAndTruncatedFilesGiveAReason) {
    std::vector<std::uint8_t> truncated = fixture("redblue8x8.jpg");
    truncated.resize(40);
    std::vector<std::uint8_t> png = fixture("pixels4x2.png");
    png.resize(30);
    // A header claiming 40000 x 40000 pixels: refused before the decoder allocates gigabytes.
    std::vector<std::uint8_t> huge = fixture("redblue8x8.jpg");
    // Finds the baseline frame header, FF C0, where height sits at offset 5 and width at offset 7,
    // high byte first. 0x9C40 is 40000. The loop bound keeps i + 8 inside the file.
    for (std::size_t i = 2; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 0x9C;
            huge[i + 6] = huge[i + 8] = 0x40;
            break;
        }
    }
    for (const auto& bytes :
         {fixture("not_an_image.png"), std::vector<std::uint8_t>{}, truncated, png, huge}) {
        std::string error;
        EXPECT_FALSE(SdlImageDecoder().decode(bytes, error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // Decoded once more because the loop only checks that some reason was given, not that it names
    // the claimed size.
    SdlImageDecoder().decode(huge, error);
    EXPECT_NE(error.find("claims 40000x40000"), std::string::npos) << error;
}

} // namespace
