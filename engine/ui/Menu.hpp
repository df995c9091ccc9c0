#pragma once

#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Node.hpp"
#include "engine/ui/MenuItemSprite.hpp"

#include <vector>

namespace stage::ui {

// A group of MenuItemSprite entries with one touch listener. A touch that begins on an enabled, visible
// item claims (and swallows) the touch and selects the item; touches elsewhere pass on. The item under
// the finger stays selected while the finger is on it; releasing on the item the touch began on runs its
// callback. The menu covers the window: content size of the design area, anchor at the centre not
// counting for position, so its position is where its local origin, and the items' centre, sits.
class Menu : public scene::Node {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithItems(const std::vector<RefPtr<MenuItemSprite>>& items);
    Menu();
    ~Menu() override;
    bool init() override;

    void addItem(MenuItemSprite* item);
    // The items among the children, in drawing order.
    std::vector<MenuItemSprite*> items() const;
    // Lays the items out in a row, in insertion order, `padding` points between neighbours, the row
    // centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "menu"; }

private:
    MenuItemSprite* itemAt(Vec2 worldPoint) const;
    bool visibleUpTheTree() const;

    RefPtr<events::EventListenerTouchOneByOne> m_listener;
    RefPtr<MenuItemSprite> m_pressed;
    bool m_enabled = true;
};

} // namespace stage::ui
