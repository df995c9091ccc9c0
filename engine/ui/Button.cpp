/*
 * Holds up to two sprite frames, normal and pressed, and draws one of them as a quad stretched to
 * the content size. The loaders fill the frames, getShownFrame picks one from the widget's
 * highlight state, and draw adds the darker shade when a highlighted button has no pressed frame.
 */
#include "engine/ui/Button.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"

#include <algorithm>
#include <cmath>

namespace stage::ui {
namespace {

// How much darker the normal image draws as the pressed look when there is no pressed image.
constexpr float kPressedShade = 0.7f;

// Scales one 0..255 channel with rounding; the clamp comes before the cast so an oversized result
// cannot wrap. With the pressed shade, 200 becomes 140.
std::uint8_t scaled(std::uint8_t v, float f) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(static_cast<float>(v) * f), 0L, 255L));
}

} // namespace

RefPtr<Button> Button::create(std::string_view normalImage, std::string_view pressedImage) {
    RefPtr<Button> b = makeInit<Button>();
    if (b) {
        b->loadTextures(normalImage, pressedImage);
    }
    return b;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(std::string_view normalImage, std::string_view pressedImage) {
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
}

void Button::loadTextureNormal(std::string_view image) {
    // The name is kept even when the lookup finds no picture, so the getter reports what was asked
    // for.
    m_normalName = std::string(image);
    m_normal = image.empty() ? nullptr : render::SpriteFrameCache::getInstance().findFrameOrImage(image);
    // Without a picture the content size stays as it was.
    if (m_normal) {
        setContentSize(m_normal->getOriginalSize());
    }
}

void Button::loadTexturePressed(std::string_view image) {
    m_pressedName = std::string(image);
    m_pressed = image.empty() ? nullptr : render::SpriteFrameCache::getInstance().findFrameOrImage(image);
}

render::SpriteFrame* Button::getShownFrame() const {
    if (isHighlighted() && m_pressed) {
        return m_pressed.get();
    }
    return m_normal.get();
}

void Button::draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) {
    const render::SpriteFrame* frame = getShownFrame();
    const Size size = getContentSize();
    if (!frame || size.width <= 0.f || size.height <= 0.f || alpha <= 0.f) {
        return;
    }
    // The same condition under which getShownFrame falls back to the normal image during a
    // highlight. The shade goes to the colour channels, while alpha is scaled by opacity alone.
    const float shade = isHighlighted() && !m_pressed ? kPressedShade : 1.f;
    const Color3B tint = getColor();
    render::Quad quad;
    quad.texture = frame->getTexture();
    quad.source = frame->getRect();
    quad.transform = nodeToWorld;
    quad.size = size;
    quad.color = {scaled(tint.r, shade), scaled(tint.g, shade), scaled(tint.b, shade), scaled(255, alpha)};
    renderer.drawQuad(quad);
}

} // namespace stage::ui
