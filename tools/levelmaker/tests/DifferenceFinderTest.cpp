#include "DifferenceFinder.hpp"
#include "JpegWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using levelmaker::ChangeFate;
using levelmaker::DifferenceFinder;

constexpr int kW = DifferenceFinder::kWidth;
constexpr int kH = DifferenceFinder::kHeight;
constexpr std::uint32_t kSky = 0xFF96A0C8;

assetgen::Image painted(const std::function<std::uint32_t(int, int)>& at) {
    assetgen::Image image;
    image.width = kW;
    image.height = kH;
    image.pixels.resize(static_cast<std::size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            image.pixels[static_cast<std::size_t>(y) * kW + x] = at(x, y);
        }
    }
    return image;
}

bool in(int x, int y, int cx, int cy, int half) {
    return std::abs(x - cx) < half && std::abs(y - cy) < half;
}

// A square of sky a few steps bluer is too faint for the tracer to count but plain to see by its
// outline: it becomes a difference. The same tint feathered into the sky stays a faint line; a faint
// patch beside a clear change that no area can hold apart is dropped, never a problem of the pair.
TEST(DifferenceFinderTest, FaintPatchesBecomeDifferencesWhenTheirOutlineStandsOut) {
    const auto original = painted([](int, int) { return kSky; });
    const auto changed = painted([](int x, int y) -> std::uint32_t {
        if (in(x, y, 150, 150, 30)) {
            return 0xFF96A4D6; // sharp, about dE 5
        }
        const double f = std::max(0.0, 1.0 - std::hypot(x - 420, y - 150) / 45.0);
        if (f > 0.0) {
            return 0xFF96A000u | static_cast<std::uint32_t>(std::lround(0xC8 + 14 * f)); // feathered
        }
        if (x >= 220 && x < 380 && y >= 375 && y < 425) {
            return 0xFF202060; // clear
        }
        if (x >= 390 && x < 460 && y >= 380 && y < 420) {
            // Faint, 10 px from the clear change: too close for two areas, too wide together for one.
            return 0xFF96A4D6;
        }
        return kSky;
    });
    const auto found = DifferenceFinder::find(original, changed, {.sizedAreas = true});
    ASSERT_TRUE(found.problems.empty()) << ::testing::PrintToString(found.problems);
    ASSERT_GE(found.differences.size(), 2u);
    int sharpSquare = 0;
    int clearOne = 0;
    for (const auto& d : found.differences) {
        sharpSquare += in(d.area.cx, d.area.cy, 150, 150, 10) ? 1 : 0;
        clearOne += std::abs(d.area.cx - 300) < 10 && std::abs(d.area.cy - 400) < 10 ? 1 : 0;
        EXPECT_FALSE(in(d.area.cx, d.area.cy, 420, 150, 40)) << "the feathered tint became a difference";
    }
    EXPECT_EQ(sharpSquare, 1);
    EXPECT_EQ(clearOne, 1);
    for (const auto& c : found.changes) {
        EXPECT_EQ(c.fate, ChangeFate::Difference);
        EXPECT_GE(c.difference, 0);
    }
    bool feathered = false;
    for (const auto& f : found.faint) {
        feathered = feathered || in(f.box.centreX(), f.box.centreY(), 420, 150, 15);
    }
    EXPECT_TRUE(feathered);
}

} // namespace

// Each difference is judged on the pictures the level stores: the changed picture confined to the
// touch areas, both JPEG-coded. A change too large for any area, put back right beside a small one,
// must not lend its JPEG ringing to the small one's measure.
TEST(DifferenceFinderTest, DifferencesAreMeasuredAsTheLevelStoresThem) {
    const auto original = painted([](int, int) { return kSky; });
    const auto changed = painted([](int x, int y) -> std::uint32_t {
        if (x >= 100 && x < 500 && y >= 60 && y < 300) {
            return 0xFF202060; // too large: put back
        }
        if (std::hypot(x - 300, y - 335) < 9) {
            return 0xFF303070; // small, its area reaching into the large one
        }
        return kSky;
    });
    const auto found = DifferenceFinder::find(original, changed, {.sizedAreas = true});
    ASSERT_EQ(found.differences.size(), 1u) << ::testing::PrintToString(found.problems);
    const auto coded = [](const assetgen::Image& image) {
        return levelcheck::JpegImage::decode(
            assetgen::JpegWriter(DifferenceFinder::kJpegQuality).encode(image), "picture");
    };
    const auto& d = found.differences[0];
    const auto stored = levelcheck::DifferenceMeasure::measure(
        coded(original), coded(DifferenceFinder::confine(original, changed, found.differences)), d.area.cx,
        d.area.cy, d.area.w / 2, d.area.h / 2);
    for (levelcheck::Vision v : levelcheck::kVisions) {
        EXPECT_EQ(d.measure.under(v).changedPixels, stored.under(v).changedPixels);
        EXPECT_DOUBLE_EQ(d.measure.margin(v), stored.margin(v));
    }
}
