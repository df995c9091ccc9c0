#include "Alignment.hpp"
#include "Rng.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using levelmaker::Alignment;

namespace {

// A photo dense with fine detail, like a stream bed or foliage seen from afar: grey flecks of a few
// pixels, each its own shade, over a gentle gradient.
assetgen::Image gravel(int width, int height, std::uint64_t seed) {
    assetgen::Rng rng(seed);
    constexpr int kFleck = 3;
    const int cw = width / kFleck + 2;
    const int ch = height / kFleck + 2;
    std::vector<int> shade(static_cast<std::size_t>(cw) * ch);
    for (int& s : shade) {
        s = rng.range(-45, 45);
    }
    assetgen::Image image{width, height,
                          std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = std::clamp(
                90 + 80 * x / width + shade[static_cast<std::size_t>(y / kFleck) * cw + x / kFleck], 0, 255);
            const auto g = static_cast<std::uint32_t>(v);
            image.pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | g << 16 | g << 8 | g;
        }
    }
    return image;
}

assetgen::Image cut(const assetgen::Image& image, int left, int top, int right, int bottom) {
    assetgen::Image out{image.width - left - right, image.height - top - bottom, {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = top; y < image.height - bottom; ++y) {
        for (int x = left; x < image.width - right; ++x) {
            out.pixels.push_back(image.at(x, y));
        }
    }
    return out;
}

// A copy cropped unevenly by a few per cent lines up with its original, to a fraction of a pixel, however
// fine the photo's detail (sampling between grid points must not read as a mismatch), while another
// photo of the same kind stays refused.
TEST(AlignmentTest, FinelyDetailedPhotosLineUpWithTheirCropsButNotWithOtherPhotos) {
    const assetgen::Image original = gravel(1600, 1100, 7);
    struct Case {
        int left, top, right, bottom;
    };
    for (const Case c : {Case{40, 22, 24, 27}, Case{13, 9, 0, 0}, Case{0, 0, 31, 17}}) {
        SCOPED_TRACE(::testing::Message()
                     << "crop " << c.left << " " << c.top << " " << c.right << " " << c.bottom);
        const auto aligned = Alignment::estimate(original, cut(original, c.left, c.top, c.right, c.bottom));
        ASSERT_TRUE(aligned.has_value());
        // At the picture's corners, (0, 0) and (1600, 1100), the transform is off by less than 0.2 px.
        const auto& t = aligned->transform;
        EXPECT_NEAR(t.shiftX, -c.left, 0.2);
        EXPECT_NEAR(t.shiftY, -c.top, 0.2);
        EXPECT_NEAR(t.scale * 1600 + t.shiftX, 1600 - c.left, 0.2);
        EXPECT_NEAR(t.scale * 1100 + t.shiftY, 1100 - c.top, 0.2);
    }
    EXPECT_FALSE(Alignment::estimate(original, cut(gravel(1600, 1100, 8), 40, 22, 24, 27)).has_value());
}

// The original carried by `t` onto a canvas of its own size: a copy as a phone editor's straighten
// tool saves it (turned, and zoomed in so no corner shows).
assetgen::Image carried(const assetgen::Image& image, const levelmaker::Similarity& t) {
    assetgen::Image out{image.width, image.height, std::vector<std::uint32_t>(image.pixels.size())};
    const double c = std::cos(-t.angle);
    const double s = std::sin(-t.angle);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The original's point that lands here, nearest pixel.
            const double dx = (x + 0.5 - t.shiftX) / t.scale;
            const double dy = (y + 0.5 - t.shiftY) / t.scale;
            const int ox = std::clamp(static_cast<int>(std::floor(c * dx - s * dy)), 0, image.width - 1);
            const int oy = std::clamp(static_cast<int>(std::floor(s * dx + c * dy)), 0, image.height - 1);
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = image.at(ox, oy);
        }
    }
    return out;
}

// A copy straightened by a degree or two lines up with its original, the turn's sense included.
TEST(AlignmentTest, StraightenedCopiesLineUp) {
    const assetgen::Image original = gravel(1200, 900, 11);
    for (const double degrees : {1.5, -2.0, 0.6}) {
        SCOPED_TRACE(degrees);
        const double angle = degrees * std::numbers::pi / 180.0;
        const auto t = levelmaker::Similarity{1.04, 0.0, 0.0, angle}.through(600, 450, 600, 450);
        const auto aligned = Alignment::estimate(original, carried(original, t));
        ASSERT_TRUE(aligned.has_value());
        EXPECT_NEAR(aligned->transform.angle * 180.0 / std::numbers::pi, degrees, 0.05);
        EXPECT_NEAR(aligned->transform.scale, 1.04, 0.002);
        double x = 0.0;
        double y = 0.0;
        aligned->transform.map(100, 800, x, y);
        double tx = 0.0;
        double ty = 0.0;
        t.map(100, 800, tx, ty);
        EXPECT_NEAR(x, tx, 1.0);
        EXPECT_NEAR(y, ty, 1.0);
    }
}

} // namespace
