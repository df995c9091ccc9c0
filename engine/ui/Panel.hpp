#pragma once

#include "engine/render/SpriteFrame.hpp"
#include "engine/ui/Widget.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace stage::ui {

// A container widget over its content size. Optional backdrop: a solid colour or an image stretched
// over the content size (the image wins when both are set). Optional touch blocking: while visible it
// claims and swallows every touch inside its rectangle, so nothing below sees it. Optional clipping of
// its children to the rectangle. Anchor (0, 0); none of the options is on by default. With
// WindowFit::Cover the backdrop and the touch blocking reach the whole window while the panel's
// centre is inside it; its children stay where they are.
class Panel : public Widget {
public:
    static RefPtr<Panel> create();
    // A panel of `size`, as page views want their pages.
    static RefPtr<Panel> create(Size size);

    void setBackgroundColor(Color4B color) { m_backgroundColor = color; }
    void clearBackgroundColor() { m_backgroundColor.reset(); }
    std::optional<Color4B> getBackgroundColor() const { return m_backgroundColor; }
    // A frame name or image file; empty removes it. A missing one is logged and leaves no image.
    void setBackgroundImage(std::string_view image);
    const std::string& getBackgroundImageName() const { return m_backgroundName; }
    bool hasBackgroundImage() const { return m_backgroundImage != nullptr; }

    void setTouchBlocking(bool block);
    bool isTouchBlocking() const { return isTouchEnabled(); }

    // The world rectangle the backdrop and the touch blocking cover (axis-aligned).
    Rect getCoveredWorldRect() const;
    // A covering panel claims touches over the whole window, past its own rectangle.
    bool claimsTouchAt(Vec2 worldPoint) const override;

    void draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) override;
    const char* kindName() const override { return "panel"; }

protected:
    bool scalesToCover() const override { return false; }
    bool onTouchBegan(events::Touch* touch) override;

private:
    std::optional<Color4B> m_backgroundColor;
    RefPtr<render::SpriteFrame> m_backgroundImage;
    std::string m_backgroundName;
};

} // namespace stage::ui
