/*
 * Builds sprite frames and refuses bad input with null, so an existing frame has a texture and a
 * non-empty rectangle within it. The factories for pieces and whole textures both finish through
 * create, which makes that check.
 */
#include "engine/render/SpriteFrame.hpp"

namespace stage::render {

namespace {

// Edges may touch the area's border: x 60 with width 40 fits an area 100 wide, as maxX is 100.
bool inside(const Rect& rect, Size area) {
    return rect.size.width > 0.f && rect.size.height > 0.f && rect.minX() >= 0.f && rect.minY() >= 0.f &&
           rect.maxX() <= area.width && rect.maxY() <= area.height;
}

} // namespace

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, Rect rect, std::string name) {
    if (!texture || !inside(rect, texture->getContentSize())) {
        return nullptr;
    }
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->m_texture = std::move(texture);
    f->m_rect = rect;
    f->m_name = std::move(name);
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::createInPieces(RefPtr<Texture> sheet, Size size,
                                                std::vector<FramePiece> pieces, std::string name) {
    RefPtr<Texture> whole =
        Texture::createFromPieces(static_cast<int>(size.width), static_cast<int>(size.height),
                                  std::move(sheet), std::move(pieces), name);
    // The casts drop fractions, so a width of 10.5 gives a texture 10 wide and is refused here.
    if (!whole || static_cast<float>(whole->width()) != size.width ||
        static_cast<float>(whole->height()) != size.height) {
        return nullptr;
    }
    return create(whole, {0.f, 0.f, size.width, size.height}, std::move(name));
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(RefPtr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    // Size and name are read before the texture is moved away below.
    const Size size = texture->getContentSize();
    std::string name = texture->name();
    return create(std::move(texture), {0.f, 0.f, size.width, size.height}, std::move(name));
}

} // namespace stage::render
