#include "engine/render/SpriteFrame.hpp"

namespace stage::render {

namespace {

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

RefPtr<SpriteFrame> SpriteFrame::createInPieces(RefPtr<Texture> texture, Size size,
                                                std::vector<FramePiece> pieces, std::string name) {
    if (!texture || size.width <= 0.f || size.height <= 0.f || pieces.empty()) {
        return nullptr;
    }
    for (const FramePiece& piece : pieces) {
        if (!inside(piece.rect, texture->getContentSize()) ||
            !inside(Rect(piece.offset.x, piece.offset.y, piece.rect.size.width, piece.rect.size.height),
                    size)) {
            return nullptr;
        }
    }
    RefPtr<SpriteFrame> f = create(std::move(texture), pieces.front().rect, std::move(name));
    f->m_rect = {0.f, 0.f, size.width, size.height};
    f->m_pieces = std::move(pieces);
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(RefPtr<Texture> texture) {
    if (!texture) {
        return nullptr;
    }
    const Size size = texture->getContentSize();
    std::string name = texture->name();
    return create(std::move(texture), {0.f, 0.f, size.width, size.height}, std::move(name));
}

} // namespace stage::render
