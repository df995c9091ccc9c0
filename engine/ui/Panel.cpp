/*
 * Paints a panel's backdrop and decides which touches it claims, over its own content or, under
 * WindowFit::Cover, over the rectangle getCoveredWorldRect works out. Drawing and the touch test
 * both ask that method, so the blocked area matches the painted one.
 */
#include "engine/ui/Panel.hpp"

#include "engine/events/Touch.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <cmath>

namespace stage::ui {

RefPtr<Panel> Panel::create() {
    return makeInit<Panel>();
}

RefPtr<Panel> Panel::create(Size size) {
    RefPtr<Panel> p = create();
    if (p) {
        p->setContentSize(size);
    }
    return p;
}

void Panel::setBackgroundImage(std::string_view image) {
    m_backgroundName = std::string(image);
    // The name stays even when the lookup finds nothing, so hasBackgroundImage tells whether there
    // is a picture.
    m_backgroundImage =
        image.empty() ? nullptr : render::SpriteFrameCache::getInstance().findFrameOrImage(image);
}

// Blocking shares the touch-enabled flag, so turning it off also stops touch events and clicks.
// Swallowing stays on either way.
void Panel::setTouchBlocking(bool block) {
    setSwallowTouches(true);
    setTouchEnabled(block);
}

Rect Panel::getCoveredWorldRect() const {
    const Rect own = getWorldBoundingBox();
    const scene::Director* director = scene::Director::peekInstance();
    if (getWindowFit() != scene::WindowFit::Cover || !director) {
        return own;
    }
    return scene::WindowPlacement::coverRect(own, director->getVisibleSize());
}

bool Panel::claimsTouchAt(Vec2 worldPoint) const {
    // A disabled or hidden panel goes to the base as well, which refuses the touch.
    if (getWindowFit() != scene::WindowFit::Cover || !isEnabled() || !isVisibleUpTheTree()) {
        return Widget::claimsTouchAt(worldPoint);
    }
    return getCoveredWorldRect().containsPoint(worldPoint);
}

// Moves and releases still go through Widget's hitTest, which ignores the cover: a release beyond
// the panel's own touch area ends as Canceled, without a click.
bool Panel::onTouchBegan(events::Touch* touch) {
    if (getWindowFit() != scene::WindowFit::Cover || !isEnabled() || !isVisibleUpTheTree()) {
        return Widget::onTouchBegan(touch);
    }
    if (!claimsTouchAt(touch->getLocation())) {
        return false;
    }
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Panel::draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) {
    const Size size = getContentSize();
    if (size.width <= 0.f || size.height <= 0.f || alpha <= 0.f) {
        return;
    }
    const Color3B tint = getColor();
    render::Quad quad;
    quad.transform = nodeToWorld;
    quad.size = size;
    if (getWindowFit() == scene::WindowFit::Cover) {
        const Rect covered = getCoveredWorldRect();
        // The covered rectangle is already in world points, so the node's scale and rotation must
        // not be applied again.
        quad.transform = Affine::translation(covered.origin.x, covered.origin.y);
        quad.size = covered.size;
    }
    if (m_backgroundImage) {
        quad.texture = m_backgroundImage->getTexture();
        quad.source = m_backgroundImage->getRect();
        quad.color = {tint.r, tint.g, tint.b, static_cast<std::uint8_t>(std::lround(alpha * 255.f))};
    } else if (m_backgroundColor) {
        // Tint multiplies each channel: 200 under a tint of 128 gives 200 * 128 / 255 = 100.
        const Color4B c = *m_backgroundColor;
        // The backdrop's own alpha fades with the panel's displayed opacity.
        quad.color = {static_cast<std::uint8_t>(c.r * tint.r / 255),
                      static_cast<std::uint8_t>(c.g * tint.g / 255),
                      static_cast<std::uint8_t>(c.b * tint.b / 255),
                      static_cast<std::uint8_t>(std::clamp(std::lround(c.a * alpha), 0L, 255L))};
    } else {
        return;
    }
    renderer.drawQuad(quad);
}

} // namespace stage::ui
