/*
 * Creates frames only when their rectangle has some area and lies within the texture, edges
 * included; createWithTexture sends a full-size rectangle through the same test.
 */
#include "engine/render/SpriteFrame.hpp"

namespace stage::render {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, Rect rect, std::string name) {
    if (!texture || rect.size.width <= 0.f || rect.size.height <= 0.f || rect.minX() < 0.f ||
        rect.minY() < 0.f || rect.maxX() > static_cast<float>(texture->width()) ||
        rect.maxY() > static_cast<float>(texture->height())) {
        return nullptr;
    }
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->m_texture = std::move(texture);
    f->m_rect = rect;
    f->m_name = std::move(name);
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(RefPtr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    // Size and name are taken first because the call below moves texture away, and the order in
    // which arguments are set up is not fixed.
    const Size size = texture->getContentSize();
    std::string name = texture->name();
    return create(std::move(texture), {0.f, 0.f, size.width, size.height}, std::move(name));
}

} // namespace stage::render
