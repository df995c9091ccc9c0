/*
 * Combines one or two sprites into a node that swaps pictures with its selected state and runs a
 * stored callback. create does the whole setup and lays both sprites on the item's lower left
 * corner; setSelected then only switches which one is visible.
 */
#include "engine/ui/MenuItemSprite.hpp"

namespace stage::ui {
namespace {

void placeImage(scene::Sprite* sprite) {
    sprite->setAnchorPoint({0.f, 0.f});
    sprite->setPosition(0.f, 0.f);
}

} // namespace

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<scene::Sprite> normal, RefPtr<scene::Sprite> selected,
                                              Callback callback) {
    if (!normal) {
        return nullptr;
    }
    RefPtr<MenuItemSprite> item = makeInit<MenuItemSprite>();
    if (!item) {
        return nullptr;
    }
    item->setAnchorPoint({0.5f, 0.5f});
    item->setContentSize(normal->getContentSize());
    placeImage(normal.get());
    item->addChild(normal.get());
    if (selected) {
        placeImage(selected.get());
        selected->setVisible(false);
        item->addChild(selected.get());
    }
    item->m_normal = std::move(normal);
    item->m_selectedImage = std::move(selected);
    item->m_callback = std::move(callback);
    return item;
}

void MenuItemSprite::setSelected(bool selected) {
    m_selected = selected;
    // The normal sprite is hidden only when there is another to show instead.
    if (m_selectedImage) {
        m_selectedImage->setVisible(selected);
        m_normal->setVisible(!selected);
    }
}

void MenuItemSprite::activate() {
    if (m_enabled && m_callback) {
        // Calling a copy keeps the function alive while it runs, even if it causes the item to be
        // destroyed.
        Callback callback = m_callback;
        callback(this);
    }
}

bool MenuItemSprite::containsWorldPoint(Vec2 worldPoint) const {
    return contentContains(worldPoint);
}

} // namespace stage::ui
