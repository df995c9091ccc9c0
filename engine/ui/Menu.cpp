/*
 * Routes touches to the item children of one node through a single listener. Its callbacks share
 * m_pressed: a touch that begins on an item stores it there, moves switch its selected look, and
 * an end or a cancel takes it out again. onEnter registers the listener and onExit removes it and
 * drops a press still in progress.
 */
#include "engine/ui/Menu.hpp"

#include "engine/scene/Director.hpp"

namespace stage::ui {

RefPtr<Menu> Menu::create() {
    return makeInit<Menu>();
}

RefPtr<Menu> Menu::createWithItems(const std::vector<RefPtr<MenuItemSprite>>& items) {
    RefPtr<Menu> menu = create();
    if (menu) {
        for (const auto& item : items) {
            menu->addItem(item.get());
        }
    }
    return menu;
}

Menu::Menu() = default;

Menu::~Menu() {
    if (m_listener && m_listener->isRegistered()) {
        // peekInstance can give null, so a menu can also be destroyed when there is no director
        // left to unregister from.
        if (scene::Director* d = scene::Director::peekInstance()) {
            d->getEventDispatcher().removeEventListener(m_listener.get());
        }
    }
}

bool Menu::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(scene::Director::getInstance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);

    m_listener = events::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // Registered only between onEnter and onExit (or the destructor), so `this` outlives every call;
    // callbacks hold the menu because an item's callback may remove it from the tree.
    m_listener->onTouchBegan = [this](events::Touch* touch, events::Event*) {
        // Returning false leaves the touch unclaimed. The ancestors are checked too, because
        // hiding a parent doesn't change the menu's own visible flag.
        if (!m_enabled || !visibleUpTheTree()) {
            return false;
        }
        MenuItemSprite* item = itemAt(touch->getLocation());
        if (!item) {
            return false;
        }
        m_pressed = item;
        item->setSelected(true);
        return true;
    };
    m_listener->onTouchMoved = [this](events::Touch* touch, events::Event*) {
        if (m_pressed) {
            // Sliding onto a neighbour only deselects the pressed item; the neighbour is not
            // selected. Sliding back selects the pressed item again.
            m_pressed->setSelected(itemAt(touch->getLocation()) == m_pressed.get());
        }
    };
    m_listener->onTouchEnded = [this](events::Touch* touch, events::Event*) {
        RefPtr<Menu> self(this);
        // The local pointer keeps the item alive through its callback, even if that callback takes
        // the item out of the menu.
        RefPtr<MenuItemSprite> item = std::move(m_pressed);
        if (item) {
            item->setSelected(false);
            // itemAt skips disabled and hidden items, so an item that became either during the
            // touch is not activated.
            if (itemAt(touch->getLocation()) == item.get()) {
                item->activate();
            }
        }
    };
    m_listener->onTouchCancelled = [this](events::Touch*, events::Event*) {
        if (RefPtr<MenuItemSprite> item = std::move(m_pressed)) {
            item->setSelected(false);
        }
    };
    return true;
}

void Menu::addItem(MenuItemSprite* item) {
    // An item that already has a parent stays where it is, so adding the same item twice has no
    // further effect.
    if (!item || item->getParent()) {
        return;
    }
    addChild(item);
}

std::vector<MenuItemSprite*> Menu::items() const {
    std::vector<MenuItemSprite*> out;
    for (const auto& child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItemSprite*>(child.get())) {
            out.push_back(item);
        }
    }
    return out;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<MenuItemSprite*> row = items();
    // Starting at minus one padding cancels the extra one the loop adds. Widths 40 and 60 with
    // padding 10 give 110, so the row starts at -55 and the positions are -35 and 25. These are
    // the items' centres as long as their anchor is at the centre.
    float width = -padding;
    for (MenuItemSprite* item : row) {
        width += item->getContentSize().width * item->getScaleX() + padding;
    }
    float x = -width / 2.f;
    for (MenuItemSprite* item : row) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    if (!m_listener->isRegistered()) {
        scene::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_listener,
                                                                                                   this);
    }
}

void Menu::onExit() {
    if (m_listener->isRegistered()) {
        scene::Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
    }
    // Without this, an item held down while the menu leaves the scene would still look selected
    // when the menu comes back.
    if (m_pressed) {
        m_pressed->setSelected(false);
        m_pressed.reset();
    }
    Node::onExit();
}

MenuItemSprite* Menu::itemAt(Vec2 worldPoint) const {
    // Topmost first: later children draw over earlier ones at equal z.
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemSprite*>(it->get());
        // A disabled or hidden item doesn't block the search, so an enabled one beneath it can
        // take the touch.
        if (item && item->isEnabled() && item->isVisible() && item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::visibleUpTheTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace stage::ui
