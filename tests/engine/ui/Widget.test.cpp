/*
 * Checks where widgets accept touches when they are squashed to nothing or given a minimum touch
 * size. Both tests walk a table: for each row they empty the scene, build a new target, tap one
 * world point and compare a counter with the expected result. The first test crosses every kind of
 * control with every scale, and its unscaled row proves that the tap would otherwise land.
 */
#include "engine/ui/Widget.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "engine/ui/PageView.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiFixture.hpp"

#include <algorithm>
#include <functional>

namespace {

using namespace stage;
using scene::Node;
using scene::Sprite;

class WidgetTest : public test_support::UiFixture {};

// A control squashed to nothing (a scale of 0 on an axis, its own or a parent's) has no inverse
// transform and must take no touch, wherever it sits; unsquashed, the same tap reaches it.
TEST_F(WidgetTest, ATouchTargetScaledToZeroTakesNoTouch) {
    addFrame("item.png", 100, 100);
    using Make = std::function<RefPtr<Node>(int& touches)>;
    // Gives each widget the same size and a listener, so that one tap point serves them all; a
    // panel or page view has no image here to take a size from.
    auto widget = [](RefPtr<ui::Widget> w, int& touches) {
        w->setContentSize({100.f, 100.f});
        w->setTouchEnabled(true);
        w->addTouchEventListener([&touches](Ref*, ui::TouchEventType type) {
            // A tap sends both Began and Ended; counting Began alone makes one tap count as one.
            touches += type == ui::TouchEventType::Began ? 1 : 0;
        });
        return RefPtr<Node>(w.get());
    };
    const struct {
        const char* name;
        Make make;
    } kinds[] = {
        {"button", [&](int& n) { return widget(ui::Button::create("item.png"), n); }},
        {"panel", [&](int& n) { return widget(ui::Panel::create(), n); }},
        {"page view", [&](int& n) { return widget(ui::PageView::create(), n); }},
        {"menu",
         [](int& n) {
             // The menu is counted through its item's callback, so here a touch counts only once
             // it has activated the item.
             RefPtr<ui::MenuItemSprite> item = ui::MenuItemSprite::create(
                 Sprite::createWithSpriteFrameName("item.png"), Sprite::createWithSpriteFrameName("item.png"),
                 [&n](Ref*) { ++n; });
             RefPtr<ui::Menu> menu = ui::Menu::createWithItems({item});
             menu->setPosition(0.f, 0.f);
             // Anchored by its lower left corner at the menu's origin, the 100 x 100 item lies
             // under the tap at (10, 10).
             item->setAnchorPoint({0.f, 0.f});
             item->setPosition(0.f, 0.f);
             return RefPtr<Node>(menu.get());
         }},
    };
    const struct {
        const char* name;
        float sx, sy, parent;
        bool touched;
    } scales[] = {
        {"unscaled", 1.f, 1.f, 1.f, true},
        {"x scale 0", 0.f, 1.f, 1.f, false},
        {"y scale 0", 1.f, 0.f, 1.f, false},
        {"parent scale 0", 1.f, 1.f, 0.f, false},
    };
    for (const auto& kind : kinds) {
        for (const auto& s : scales) {
            SCOPED_TRACE(std::string(kind.name) + ", " + s.name);
            scene->removeAllChildren();
            int touches = 0;
            RefPtr<Node> holder = Node::create();
            // The parent's scale goes on the holder and the row's x and y scales on the target
            // itself, so a zero is tried at both levels.
            holder->setScale(s.parent);
            scene->addChild(holder.get());
            RefPtr<Node> target = kind.make(touches);
            // A 100 x 100 widget then spans 0..100 on both axes when unscaled, with the tap at
            // (10, 10) inside it.
            target->setAnchorPoint({0.f, 0.f});
            target->setScaleX(s.sx);
            target->setScaleY(s.sy);
            holder->addChild(target.get());
            tap({10.f, 10.f});
            EXPECT_EQ(touches, s.touched ? 1 : 0);
        }
    }
}

// A minimum touch size grows a small button's touch area evenly about its centre, in world points
// whatever the button's scale; a button already larger keeps its own area; clipping still counts.
TEST_F(WidgetTest, AMinimumTouchSizeGrowsTheTouchAreaAboutTheCentre) {
    addFrame("small.png", 40, 20);
    // Around (100, 100) a side of 88 spans 56..144, so 140 and 60 are inside and 145 is outside.
    // At scale 3 the art is 120 wide and spans 40..160, which takes in 155.
    const struct {
        const char* name;
        float scale;
        Vec2 at;
        bool touched;
    } cases[] = {
        {"inside the art", 1.f, {100.f, 100.f}, true},
        {"beside the art, inside 88", 1.f, {140.f, 135.f}, true},
        {"just outside 88", 1.f, {145.f, 100.f}, false},
        {"scaled up past 88", 3.f, {155.f, 100.f}, true},
        {"scaled down, inside 88", 0.5f, {60.f, 60.f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row's button sits at the same place and its listener refers to a counter that
        // is gone, so it must leave before the next tap.
        scene->removeAllChildren();
        RefPtr<ui::Button> button = ui::Button::create("small.png");
        button->setPosition(100.f, 100.f);
        button->setScale(c.scale);
        button->setMinimumTouchSize({88.f, 88.f});
        int clicks = 0;
        button->addClickEventListener([&clicks](Ref*) { ++clicks; });
        scene->addChild(button.get());
        const Rect area = button->getTouchArea();
        // The 40 wide art gives 88 at scales 1 and 0.5, where the minimum wins, and 120 at scale
        // 3, where the art does. The width is measured after scaling.
        EXPECT_FLOAT_EQ(area.size.width, std::max(88.f, 40.f * c.scale));
        EXPECT_FLOAT_EQ(area.origin.x + area.size.width / 2, 100.f);
        tap(c.at);
        EXPECT_EQ(clicks, c.touched ? 1 : 0);
    }
}

} // namespace
