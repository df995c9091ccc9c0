#pragma once

#include "engine/render/SpriteFrame.hpp"
#include "engine/ui/Widget.hpp"

#include <string>
#include <string_view>

namespace stage::ui {

// A bar image shown in part: the filled share (percent 0..100, clamped) from the left end (Left, the
// default), from the right end (Right) or, for a bar drawn upright, from the top end (Top). The
// content size follows the image; only the filled part is drawn, as the matching part of the image.
// Anchor at the centre.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right, Top };

    // `image` is an image file or sprite-frame name; a missing one is logged and draws nothing.
    static RefPtr<LoadingBar> create(std::string_view image = {}, float percent = 0.f);
    bool init() override;

    void loadTexture(std::string_view image);
    const std::string& getImageName() const { return m_imageName; }
    bool hasImage() const { return m_image != nullptr; }
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    void draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) override;
    const char* kindName() const override { return "loadingbar"; }

private:
    RefPtr<render::SpriteFrame> m_image;
    std::string m_imageName;
    float m_percent = 0.f;
    Direction m_direction = Direction::Left;
};

} // namespace stage::ui
