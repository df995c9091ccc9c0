#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

#include <functional>

namespace stage::ui {

// An entry of a Menu: a normal sprite, and a selected one shown instead while a touch is down on the
// item. The item's content size is the normal sprite's; both sprites become its children. Anchor at the
// centre. The Menu calls activate() when a touch that began on the item is released on it.
class MenuItemSprite : public scene::Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // Null when `normal` is null. `selected` may be null (then the normal sprite stays shown).
    static RefPtr<MenuItemSprite> create(RefPtr<scene::Sprite> normal, RefPtr<scene::Sprite> selected,
                                         Callback callback);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Runs the callback.
    void activate();

    scene::Sprite* getNormalImage() const { return m_normal.get(); }
    scene::Sprite* getSelectedImage() const { return m_selectedImage.get(); }
    // Whether `worldPoint` lies on the item's content rectangle.
    bool containsWorldPoint(Vec2 worldPoint) const;

    const char* kindName() const override { return "menuitem"; }

private:
    RefPtr<scene::Sprite> m_normal;
    RefPtr<scene::Sprite> m_selectedImage;
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace stage::ui
