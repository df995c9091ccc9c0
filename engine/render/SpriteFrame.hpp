#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"

#include <string>
#include <vector>

namespace stage::render {

// A named rectangle of a texture: what a sprite shows. The rectangle is in texels with its origin at
// the texture's top-left corner, y down. A frame keeps its texture alive.
//
// A frame may instead be kept in pieces, such as the border strips of a picture frame whose inside is
// transparent, stored without it: its texture is then one put together from those pieces of the sheet
// (Texture::createFromPieces) and its rectangle the whole of that texture, so it draws like any frame.
class SpriteFrame : public Ref {
public:
    // Null when `texture` is null or the rectangle is empty or not inside the texture.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, Rect rect, std::string name = {});
    // A frame of `size` texels drawn from `pieces` of `texture`; null when `texture` is null, the size is
    // empty, there are no pieces or one is empty or lies outside the texture or the frame.
    static RefPtr<SpriteFrame> createInPieces(RefPtr<Texture> texture, Size size,
                                              std::vector<FramePiece> pieces, std::string name = {});
    // A frame over the whole texture, named after it.
    static RefPtr<SpriteFrame> createWithTexture(RefPtr<Texture> texture);

    Texture* getTexture() const { return m_texture.get(); }
    const RefPtr<Texture>& getTextureRef() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    // The rectangle's size in points (one texel is one point).
    Size getOriginalSize() const { return m_rect.size; }
    const std::string& getName() const { return m_name; }
    // Empty for a frame that is one rectangle of its sheet.
    const std::vector<FramePiece>& getPieces() const { return m_texture->pieces(); }

private:
    SpriteFrame() = default;

    RefPtr<Texture> m_texture;
    Rect m_rect;
    std::string m_name;
};

} // namespace stage::render
