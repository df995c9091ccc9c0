/*
 * Lays out menus of sprite items, taps them through the dispatcher and checks which callbacks run
 * and which touches reach what lies below. Each item appends its own letter to a shared string, so
 * the string gives both the item and the order. The last test lets an item take its menu out of
 * the scene while it is being activated.
 */
#include "engine/ui/Menu.hpp"

#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::scene::Sprite;
using stage::ui::Menu;
using stage::ui::MenuItemSprite;

class MenuTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        addFrame("ok.png", 120, 60);
        addFrame("cancel.png", 80, 60);
    }
    RefPtr<MenuItemSprite> item(const char* image, std::string& record, char mark) {
        return MenuItemSprite::create(Sprite::createWithSpriteFrameName(image),
                                      Sprite::createWithSpriteFrameName(image),
                                      [&record, mark](Ref*) { record += mark; });
    }
};

TEST_F(MenuTest, ItemsAlignInARowCentredOnTheMenu) {
    std::string record;
    RefPtr<Menu> menu = Menu::createWithItems({item("ok.png", record, 'o'), item("cancel.png", record, 'c')});
    menu->alignItemsHorizontallyWithPadding(200);
    menu->setPosition(375, 587);
    scene->addChild(menu.get(), 10);
    // 120 + 200 + 80 = 400 wide: ok's centre at -140, cancel's at +160.
    const auto items = menu->items();
    ASSERT_EQ(items.size(), 2u);
    // The row runs from -200 to 200 around the menu, and each item sits half its width in from its
    // end: -200 + 60 and 200 - 40.
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), -140.f);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 160.f);
    EXPECT_EQ(items[0]->convertToWorldSpaceAR({0, 0}), (Vec2{235, 587}));

    // In the window ok covers x 175..295 and cancel 495..575, each 30 above and below 587, so 600
    // still hits.
    tap({235, 600});
    tap({535, 587});
    tap({375, 587}); // the gap between them
    EXPECT_EQ(record, "oc");
}

TEST_F(MenuTest, TouchesOnItemsStopThereAndOthersPassOn) {
    int below = 0;
    auto listener = events::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](events::Touch*, events::Event*) {
        ++below;
        return true;
    };
    // This listener claims every touch it hears and belongs to the scene, below the menu, so its
    // count shows which touches got past the items.
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene.get());

    std::string record;
    RefPtr<Menu> menu = Menu::createWithItems({item("ok.png", record, 'o')});
    menu->setPosition(300, 300);
    scene->addChild(menu.get());

    auto& events = director().getEventDispatcher();
    events.touchBegan(1, {300, 300});
    EXPECT_TRUE(menu->items()[0]->isSelected());
    // The item ends at x 360, so 500 is off it. The menu keeps the touch all the same, and the
    // listener below hears none of it.
    events.touchMoved(1, {500, 300});
    EXPECT_FALSE(menu->items()[0]->isSelected());
    events.touchEnded(1, {500, 300});
    EXPECT_EQ(record, "") << "released off the item";
    EXPECT_EQ(below, 0);

    tap({10, 10});
    EXPECT_EQ(below, 1);
    tap({300, 300});
    EXPECT_EQ(record, "o");
    EXPECT_EQ(below, 1);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenu) {
    int calls = 0;
    RefPtr<MenuItemSprite> close =
        MenuItemSprite::create(Sprite::createWithSpriteFrameName("ok.png"), nullptr, [&calls](Ref* sender) {
            ++calls;
            static_cast<MenuItemSprite*>(sender)->getParent()->removeFromParent();
        });
    {
        RefPtr<Menu> menu = Menu::createWithItems({close});
        menu->setPosition(300, 300);
        scene->addChild(menu.get());
    }
    // The menu's reference ended with the block and this drops the item's, so only the tree holds
    // them when the callback removes the menu.
    close.reset();
    tap({300, 300});
    tap({300, 300});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
