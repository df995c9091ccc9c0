#include "engine/scene/WindowPlacement.hpp"

#include <gtest/gtest.h>

namespace {

using namespace stage;
using stage::scene::SafeAreaInsets;
using stage::scene::WindowFit;
using stage::scene::WindowPlacement;

TEST(WindowPlacement, EdgeNodesKeepTheirDistanceFromTheWindowsEdgeInsideTheSafeArea) {
    struct Case {
        WindowFit fit;
        Size visible;
        SafeAreaInsets safe;
        float dy;
    };
    const Case cases[] = {
        {WindowFit::Top, {750, 1334}, {}, 0},           // the authored frame
        {WindowFit::Top, {750, 1667}, {}, 166.5f},      // 20:9: half the extra height
        {WindowFit::Top, {750, 1667}, {90, 60}, 76.5f}, // below the notch
        // No more height to spare than the inset (a pad or a 16:9 phone showing its status bar, a
        // window a little taller than the band): the node keeps its place in the band.
        {WindowFit::Top, {1000, 1334}, {30, 0}, 0},
        {WindowFit::Top, {750, 1374}, {50, 0}, 0},
        {WindowFit::Top, {750, 1374}, {15, 0}, 5},
        {WindowFit::Bottom, {750, 1667}, {}, -166.5f},
        {WindowFit::Bottom, {750, 1667}, {90, 60}, -106.5f},
        {WindowFit::None, {750, 1667}, {90, 60}, 0},
        {WindowFit::Cover, {750, 1667}, {90, 60}, 0},
    };
    for (const Case& c : cases) {
        const Vec2 d = WindowPlacement::edgeOffset(c.fit, 1334, c.visible, c.safe);
        EXPECT_FLOAT_EQ(d.x, 0) << static_cast<int>(c.fit);
        EXPECT_FLOAT_EQ(d.y, c.dy) << static_cast<int>(c.fit) << " in " << c.visible.height;
    }
}

TEST(WindowPlacement, CoverScaleIsUniformAndNeverLeavesAStrip) {
    struct Case {
        Size content;
        Size visible;
        float scale;
    };
    const Case cases[] = {
        {{750, 1334}, {750, 1334}, 1},
        {{750, 1334}, {750, 1667.5f}, 1.25f},
        {{750, 1334}, {1000, 1334}, 4.f / 3},
        {{1500, 1334}, {1000, 1334}, 1},
        {{1500, 1334}, {750, 1750}, 1750.f / 1334},
        {{0, 1334}, {750, 1334}, 1},
    };
    for (const Case& c : cases) {
        const float s = WindowPlacement::coverScale(c.content, c.visible);
        EXPECT_FLOAT_EQ(s, c.scale) << c.content.width << " in " << c.visible.width << "x"
                                    << c.visible.height;
        if (c.content.width > 0) {
            EXPECT_GE(c.content.width * s, c.visible.width - 1e-3f);
            EXPECT_GE(c.content.height * s, c.visible.height - 1e-3f);
        }
    }
}

TEST(WindowPlacement, ACoverRectGrowsToTheWindowOnlyWhileItsCentreIsInside) {
    const Size window{750, 1667};
    struct Case {
        Rect rect;
        Rect covered;
    };
    const Case cases[] = {
        // A 1500 x 1334 backdrop centred in a tall window reaches the top and bottom.
        {{-375, 166, 1500, 1334}, {-375, 0, 1500, 1667}},
        // Shown off centre by a class shift: still the whole window.
        {{-510, 166, 1500, 1334}, {-510, 0, 1500, 1667}},
        // A small panel in the window covers it all.
        {{300, 700, 100, 100}, {0, 0, 750, 1667}},
        // Moved right of the window to hide (x = 2 * 1334): unchanged, so nothing shows.
        {{1918, 166, 1500, 1334}, {1918, 166, 1500, 1334}},
        // A layer moved below the window: unchanged.
        {{-375, -1500, 1500, 1334}, {-375, -1500, 1500, 1334}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::coverRect(c.rect, window), c.covered)
            << c.rect.origin.x << ", " << c.rect.origin.y;
    }
}

} // namespace
