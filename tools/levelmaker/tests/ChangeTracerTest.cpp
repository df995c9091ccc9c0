#include "ChangeTracer.hpp"
#include "DifferenceFinder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using levelmaker::Box;
using levelmaker::ChangeTracer;

assetgen::Image flat(std::uint32_t colour) {
    assetgen::Image image;
    image.width = 300;
    image.height = 300;
    image.pixels.assign(300 * 300, colour);
    return image;
}

void paint(assetgen::Image& image, const Box& b, std::uint32_t colour) {
    for (int y = b.top; y <= b.bottom; ++y) {
        for (int x = b.left; x <= b.right; ++x) {
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
        }
    }
}

TEST(ChangeTracerTest, JoinsChangesWhosePixelsNearlyTouchAndNoOthers) {
    struct Case {
        const char* name;
        std::vector<Box> painted;
        std::size_t changes;
    };
    const Case cases[] = {
        {"two parts 4 px apart are one change", {{40, 40, 80, 80}, {85, 40, 125, 80}}, 1},
        {"two parts 30 px apart stay two", {{40, 40, 80, 80}, {111, 40, 151, 80}}, 2},
        // An L whose box covers a separate square 60 px from any of its pixels: the square is its own
        // change, and so is a third one that lies near the square only.
        {"a change inside an L's box stays apart from the L",
         {{20, 20, 260, 30}, {20, 20, 30, 260}, {120, 120, 160, 160}, {165, 120, 200, 160}},
         2},
    };
    for (const Case& c : cases) {
        const assetgen::Image original = flat(0x808080);
        assetgen::Image changed = original;
        for (const Box& b : c.painted) {
            paint(changed, b, 0x202080);
        }
        const levelmaker::Trace trace = ChangeTracer::trace(original, changed);
        EXPECT_EQ(trace.changes.size(), c.changes) << c.name;
    }
}

TEST(ChangeTracerTest, FaintPatchesAwayFromClearChangesAreReportedNoiseIsNot) {
    const assetgen::Image original = flat(0x808080);
    assetgen::Image changed = original;
    paint(changed, {40, 40, 79, 79}, 0x8C8C8C);   // about dE 4.4: faintly visible
    paint(changed, {200, 40, 239, 79}, 0x848484); // about dE 1.5: below what people notice
    paint(changed, {40, 200, 79, 239}, 0x202080); // clear, with a faint rim beside it
    paint(changed, {82, 200, 120, 239}, 0x8C8C8C);
    paint(changed, {150, 150, 152, 152}, 0x8C8C8C); // too small to count as a patch
    const levelmaker::Trace trace = ChangeTracer::trace(original, changed);
    ASSERT_EQ(trace.changes.size(), 1u);
    ASSERT_EQ(trace.faint.size(), 1u);
    const Box& b = trace.faint[0].box;
    EXPECT_NEAR(b.left, 40, 4);
    EXPECT_NEAR(b.right, 79, 4);
    EXPECT_NEAR(b.top, 40, 4);
    EXPECT_NEAR(b.bottom, 79, 4);
    // Three times as strong reaches the tracer's bar.
    EXPECT_GE(levelmaker::DifferenceFinder::percentToCount(trace.faint[0]), 150);
    EXPECT_LE(levelmaker::DifferenceFinder::percentToCount(trace.faint[0]), 250);
}

} // namespace
