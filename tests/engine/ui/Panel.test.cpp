/*
 * Checks when a panel swallows touches, what it draws behind its children and how it clips them.
 * Each test builds a scene through the fixture, then taps and counts the clicks of a button added
 * under the panel, or draws a frame and reads the recorded quads. The tables reuse one panel, so
 * each row sets the state it varies before tapping.
 */
#include "engine/ui/Panel.hpp"

#include <algorithm>

#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::ui::Button;
using stage::ui::Panel;

class PanelTest : public test_support::UiFixture {};

TEST_F(PanelTest, ABlockingPanelStopsTouchesInsideItWhileVisible) {
    addFrame("btn.png", 100, 100);
    RefPtr<Button> below = Button::create("btn.png");
    below->setPosition(200, 200);
    int clicks = 0;
    below->addClickEventListener([&clicks](Ref*) { ++clicks; });
    scene->addChild(below.get());

    RefPtr<Panel> panel = Panel::create({300, 300});
    // The panel spans 100 to 400 on both axes, so the tap at (200, 200) hits it and the button
    // beneath; being added later, the panel is asked first.
    panel->setPosition(100, 100);
    scene->addChild(panel.get());

    struct Case {
        bool blocking;
        bool visible;
        float panelX;
        int clicks;
    };
    const Case cases[] = {
        {false, true, 100, 1}, // a plain container passes touches on
        {true, true, 100, 0},  // blocking
        {true, false, 100, 1}, // hidden: no longer blocks
        {true, true, 2668, 1}, // moved off the window, as the game hides panels
    };
    for (const Case& c : cases) {
        clicks = 0;
        panel->setTouchBlocking(c.blocking);
        panel->setVisible(c.visible);
        panel->setPositionX(c.panelX);
        tap({200, 200});
        EXPECT_EQ(clicks, c.clicks) << c.blocking << c.visible << c.panelX;
    }
}

TEST_F(PanelTest, ACoveringPanelDimsAndBlocksTheWholeWindowWhileShown) {
    // A 20:9 window; the band-high panel leaves 166 points above and below it.
    director().setDesignResolutionSize(750, 1666, scene::ResolutionPolicy::ShowAll);
    addFrame("btn.png", 100, 60);
    RefPtr<Button> below = Button::create("btn.png");
    // At y 1600 the button lies above the panel's own top edge, 833 + 667 = 1500, so only the
    // cover fit can block its tap.
    below->setPosition(375, 1600);
    int clicks = 0;
    below->addClickEventListener([&clicks](Ref*) { ++clicks; });
    scene->addChild(below.get());
    RefPtr<Panel> panel = Panel::create({1500, 1334});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setBackgroundColor({20, 14, 36, 170});
    panel->setTouchBlocking(true);
    panel->setWindowFit(scene::WindowFit::Cover);
    scene->addChild(panel.get(), 5);

    struct Case {
        float x;
        Rect drawn;
        int clicks;
    };
    const Case cases[] = {
        {375, {-375, 0, 1500, 1666}, 0},        // shown: every edge, and the strip above is blocked
        {375 - 135, {-510, 0, 1500, 1666}, 0},  // shown with a class shift
        {2 * 1334, {1918, 166, 1500, 1334}, 1}, // hidden to the right: its own rectangle only
    };
    // With the anchor in the middle, the left edge is x - 750: 375 gives -375 and 240 gives -510.
    // At 2668 it is 1918, past the 750 wide window, so the panel no longer stretches to the
    // window's height.
    for (const Case& c : cases) {
        clicks = 0;
        panel->setPosition(c.x, 833);
        const auto& quads = draw();
        // The colour backdrop is the quad without a texture; the button's quad has one.
        const auto backdrop =
            std::find_if(quads.begin(), quads.end(), [](const auto& q) { return q.quad.texture == nullptr; });
        ASSERT_NE(backdrop, quads.end()) << c.x;
        const Vec2 origin = backdrop->quad.transform.apply({0, 0});
        EXPECT_EQ((Rect{origin.x, origin.y, backdrop->quad.size.width, backdrop->quad.size.height}), c.drawn)
            << c.x;
        EXPECT_EQ(panel->getCoveredWorldRect(), c.drawn) << c.x;
        tap({375, 1600});
        EXPECT_EQ(clicks, c.clicks) << c.x;
    }
}

TEST_F(PanelTest, BackdropsFillTheContentSizeAndClippingWrapsTheChildren) {
    RefPtr<Panel> panel = Panel::create({750, 1334});
    panel->setBackgroundColor({0, 0, 0, 160});
    // Opacity scales the backdrop's alpha: 160 * 128 / 255 is about 80.
    panel->setOpacity(128);
    scene->addChild(panel.get());
    addFrame("kid.png", 10, 10);
    RefPtr<scene::Sprite> kid = scene::Sprite::createWithSpriteFrameName("kid.png");
    panel->addChild(kid.get());

    auto quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].quad.texture, nullptr);
    EXPECT_EQ(quads[0].quad.size, (Size{750, 1334}));
    EXPECT_EQ(quads[0].quad.color, (Color4B{0, 0, 0, 80}));
    EXPECT_TRUE(quads[1].clips.empty());

    // The quad keeps the local size 100 x 50, while the clip is in world units: position (20, 30)
    // and twice the size, 200 x 100.
    panel->setContentSize({100, 50});
    panel->setPosition(20, 30);
    panel->setScale(2.f);
    panel->setClippingEnabled(true);
    addFrame("paper.png", 4, 4);
    panel->setBackgroundImage("paper.png");
    quads = draw();
    // Still two quads with the child: the picture takes the place of the colour backdrop instead
    // of adding to it.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].textureName, "paper.png");
    EXPECT_EQ(quads[0].quad.size, (Size{100, 50}));
    for (const auto& q : quads) {
        ASSERT_EQ(q.clips.size(), 1u);
        EXPECT_EQ(q.clips[0], Rect(20, 30, 200, 100));
    }
    EXPECT_EQ(renderer.unbalancedClips(), 0);
}

} // namespace
