/*
 * Keeps a texture, the rectangle of it to show and, when the picture came from a sprite frame,
 * that frame, and turns them into one quad per draw. The factories make an empty sprite and hand
 * the picture to a setter. The setters that take a name resolve it in a cache and pass the result,
 * null included, to the overload that takes the object. A non-null picture ends in setTextureRect,
 * which also sets the content size.
 */
#include "engine/scene/Sprite.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"

#include <algorithm>
#include <cmath>

namespace stage::scene {
namespace {

// getSpriteFrameName returns a reference, so its no-frame case needs a string that outlives the
// call.
const std::string kNoName;

} // namespace

RefPtr<Sprite> Sprite::create() {
    return makeInit<Sprite>();
}

RefPtr<Sprite> Sprite::create(std::string_view fileName) {
    RefPtr<Sprite> s = create();
    if (s) {
        s->setTexture(fileName);
    }
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(std::string_view frameName) {
    RefPtr<Sprite> s = create();
    if (s) {
        s->setSpriteFrame(frameName);
    }
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<render::SpriteFrame> frame) {
    RefPtr<Sprite> s = create();
    if (s) {
        s->setSpriteFrame(std::move(frame));
    }
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<render::Texture> texture) {
    RefPtr<Sprite> s = create();
    if (s) {
        s->setTexture(std::move(texture));
    }
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<render::Texture> texture, Rect rect) {
    RefPtr<Sprite> s = create();
    if (s) {
        s->setTexture(std::move(texture));
        // Must follow setTexture, which resets the rectangle to the whole texture.
        s->setTextureRect(rect);
    }
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

void Sprite::setTexture(std::string_view fileName) {
    RefPtr<render::Texture> texture = render::TextureCache::getInstance().addImage(fileName);
    if (!texture) {
        // The cache has logged why; say which sprite is left without a picture.
        log("Sprite: no picture for \"%.*s\"", static_cast<int>(fileName.size()), fileName.data());
    }
    // A null texture is passed on too, so a failed load clears the picture shown before.
    setTexture(std::move(texture));
}

void Sprite::setTexture(RefPtr<render::Texture> texture) {
    // A frame left here would keep getSpriteFrameName and getImageName naming a picture that is no
    // longer shown.
    m_frame.reset();
    m_texture = std::move(texture);
    if (m_texture) {
        setTextureRect({0.f, 0.f, m_texture->getContentSize().width, m_texture->getContentSize().height});
    } else {
        m_rect = {};
    }
}

void Sprite::setSpriteFrame(RefPtr<render::SpriteFrame> frame) {
    if (!frame) {
        m_frame.reset();
        m_texture.reset();
        m_rect = {};
        return;
    }
    m_texture = frame->getTextureRef();
    setTextureRect(frame->getRect());
    // Moved last, since the lines above still read the frame.
    m_frame = std::move(frame);
}

void Sprite::setSpriteFrame(std::string_view frameName) {
    RefPtr<render::SpriteFrame> frame =
        render::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named \"%.*s\"", static_cast<int>(frameName.size()), frameName.data());
    }
    setSpriteFrame(std::move(frame));
}

const std::string& Sprite::getSpriteFrameName() const {
    return m_frame ? m_frame->getName() : kNoName;
}

std::string Sprite::getImageName() const {
    if (m_frame && !m_frame->getName().empty()) {
        return m_frame->getName();
    }
    return m_texture ? m_texture->name() : std::string();
}

void Sprite::setTextureRect(Rect rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) {
    // The quad takes the content size, not the rectangle's: a 64x64 rectangle on a sprite later
    // resized to 128x64 draws twice as wide.
    const Size size = getContentSize();
    if (!m_texture || m_rect.size.width <= 0.f || m_rect.size.height <= 0.f || size.width <= 0.f ||
        size.height <= 0.f || alpha <= 0.f) {
        return;
    }
    render::Quad quad;
    quad.texture = m_texture.get();
    quad.source = m_rect;
    quad.size = size;
    quad.transform = nodeToWorld;
    const Color3B tint = getColor();
    // Opacity 0..1 becomes a byte by rounding, so 0.5 gives 127.5 and then 128; a value above 1
    // stays at 255.
    quad.color = {tint.r, tint.g, tint.b,
                  static_cast<std::uint8_t>(std::clamp(std::lround(alpha * 255.f), 0L, 255L))};
    renderer.drawQuad(quad);
}

} // namespace stage::scene
