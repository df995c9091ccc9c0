#pragma once

#include "engine/render/SpriteFrame.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Node.hpp"

#include <string>
#include <string_view>

namespace stage::scene {

// A node that shows a rectangle of a texture over its content size.
//
// The anchor defaults to the centre. Setting a texture, a frame or a texture rectangle makes the
// content size that of the rectangle (one texel per point). The node's colour tints the picture and its
// displayed opacity fades it. A picture that cannot be loaded (missing file, unknown frame name) is
// logged with its name and leaves the sprite without one: it draws nothing and keeps its children and
// geometry, so the factories below return null only if the node itself cannot be made.
class Sprite : public Node {
public:
    // No picture, zero size.
    static RefPtr<Sprite> create();
    // The image file `fileName`, resolved through the search paths.
    static RefPtr<Sprite> create(std::string_view fileName);
    // The sprite frame `frameName` from the SpriteFrameCache.
    static RefPtr<Sprite> createWithSpriteFrameName(std::string_view frameName);
    static RefPtr<Sprite> createWithSpriteFrame(RefPtr<render::SpriteFrame> frame);
    // `rect` in texels, top-left origin; the whole texture when omitted.
    static RefPtr<Sprite> createWithTexture(RefPtr<render::Texture> texture);
    static RefPtr<Sprite> createWithTexture(RefPtr<render::Texture> texture, Rect rect);

    bool init() override;

    // Shows the whole texture of image file `fileName`; on failure the sprite keeps no picture.
    void setTexture(std::string_view fileName);
    // Shows the whole texture; null clears the picture (the content size is kept).
    void setTexture(RefPtr<render::Texture> texture);
    render::Texture* getTexture() const { return m_texture.get(); }

    void setSpriteFrame(RefPtr<render::SpriteFrame> frame);
    // A frame of the SpriteFrameCache; an unknown name clears the picture.
    void setSpriteFrame(std::string_view frameName);
    // The frame last set, or null when the picture came from a file or texture.
    render::SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // The frame's name, or "" when no frame is shown.
    const std::string& getSpriteFrameName() const;
    // What the sprite shows, for tree dumps: the frame name, else the texture's file name, else "".
    std::string getImageName() const;

    // Texels of the current texture to show, top-left origin; the content size becomes its size.
    void setTextureRect(Rect rect);
    const Rect& getTextureRect() const { return m_rect; }

    void draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) override;
    const char* kindName() const override { return "sprite"; }

private:
    RefPtr<render::Texture> m_texture;
    RefPtr<render::SpriteFrame> m_frame;
    Rect m_rect;
};

} // namespace stage::scene
