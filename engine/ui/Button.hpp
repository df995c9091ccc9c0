#pragma once

#include "engine/render/SpriteFrame.hpp"
#include "engine/ui/Widget.hpp"

#include <string>
#include <string_view>

namespace stage::ui {

// A pressable picture. Shows the normal image, and the pressed image while a touch is down inside it
// (the normal image drawn darker when there is no pressed image). Images are sprite-frame names or
// image files (SpriteFrameCache::findFrameOrImage); a missing one is logged and leaves the button
// without that picture. The content size follows the normal image. Anchor at the centre, touch on,
// swallowing on.
class Button : public Widget {
public:
    // Null only if the node cannot be made; missing images leave an empty button.
    static RefPtr<Button> create(std::string_view normalImage = {}, std::string_view pressedImage = {});
    bool init() override;

    void loadTextures(std::string_view normalImage, std::string_view pressedImage);
    void loadTextureNormal(std::string_view image);
    // An empty name removes the pressed image.
    void loadTexturePressed(std::string_view image);
    const std::string& getNormalImageName() const { return m_normalName; }
    const std::string& getPressedImageName() const { return m_pressedName; }
    // The frame drawn now (pressed or normal); null when there is none.
    render::SpriteFrame* getShownFrame() const;

    void draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) override;
    const char* kindName() const override { return "button"; }

private:
    RefPtr<render::SpriteFrame> m_normal;
    RefPtr<render::SpriteFrame> m_pressed;
    std::string m_normalName;
    std::string m_pressedName;
};

} // namespace stage::ui
