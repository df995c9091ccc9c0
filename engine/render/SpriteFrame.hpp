#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"

#include <string>

namespace stage::render {

// A named rectangle of a texture: what a sprite shows. The rectangle is in texels with its origin at
// the texture's top-left corner, y down. A frame keeps its texture alive.
class SpriteFrame : public Ref {
public:
    // Null when `texture` is null or the rectangle is empty or not inside the texture.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, Rect rect, std::string name = {});
    // A frame over the whole texture, named after it.
    static RefPtr<SpriteFrame> createWithTexture(RefPtr<Texture> texture);

    Texture* getTexture() const { return m_texture.get(); }
    const RefPtr<Texture>& getTextureRef() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    // The rectangle's size in points (one texel is one point).
    Size getOriginalSize() const { return m_rect.size; }
    const std::string& getName() const { return m_name; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> m_texture;
    Rect m_rect;
    std::string m_name;
};

} // namespace stage::render
