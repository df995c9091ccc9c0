#include "DifferenceFinder.hpp"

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
