/*
 * Shows a share of one picture by shrinking the source rectangle and the drawn quad by the same
 * factor, so the picture is cut off, not squeezed. loadTexture sets the picture and the widget's
 * size, setPercent stores the clamped share, and draw combines them with the direction on each
 * call. The setters don't depend on each other, so their order is free.
 */
#include "engine/ui/LoadingBar.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"

#include <algorithm>
#include <cmath>

namespace stage::ui {

RefPtr<LoadingBar> LoadingBar::create(std::string_view image, float percent) {
    RefPtr<LoadingBar> bar = makeInit<LoadingBar>();
    if (bar) {
        bar->loadTexture(image);
        bar->setPercent(percent);
    }
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LoadingBar::loadTexture(std::string_view image) {
    m_imageName = std::string(image);
    // An empty name drops the picture without a lookup. The content size then keeps its last
    // value, as it does when nothing is found.
    m_image = image.empty() ? nullptr : render::SpriteFrameCache::getInstance().findFrameOrImage(image);
    if (m_image) {
        setContentSize(m_image->getOriginalSize());
    }
}

void LoadingBar::setPercent(float percent) {
    // NaN counts as empty rather than poisoning the geometry.
    m_percent = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) {
    const Size size = getContentSize();
    const float share = m_percent / 100.f;
    if (!m_image || share <= 0.f || size.width <= 0.f || size.height <= 0.f || alpha <= 0.f) {
        return;
    }
    const Rect& full = m_image->getRect();
    const Color3B tint = getColor();
    render::Quad quad;
    quad.texture = m_image->getTexture();
    quad.color = {tint.r, tint.g, tint.b, static_cast<std::uint8_t>(std::lround(alpha * 255.f))};
    if (m_direction == Direction::Top) {
        // Texels run top-down and the quad's space bottom-up: the top share sits at the local top.
        const float localHeight = size.height * share;
        // For a picture 80 high at 25 percent, the quad is 20 high and moves up by 60, so its top
        // edge stays at 80.
        quad.source = {full.minX(), full.minY(), full.size.width, full.size.height * share};
        quad.transform = nodeToWorld * Affine::translation(0.f, size.height - localHeight);
        quad.size = {size.width, localHeight};
        renderer.drawQuad(quad);
        return;
    }
    const float sourceWidth = full.size.width * share;
    const float localWidth = size.width * share;
    const bool fromLeft = m_direction == Direction::Left;
    // From the right, a picture 200 wide at 25 percent takes its last 50 texels and the quad
    // starts at local x 150.
    quad.source = {fromLeft ? full.minX() : full.maxX() - sourceWidth, full.minY(), sourceWidth,
                   full.size.height};
    quad.transform = fromLeft ? nodeToWorld : nodeToWorld * Affine::translation(size.width - localWidth, 0.f);
    quad.size = {localWidth, size.height};
    renderer.drawQuad(quad);
}

} // namespace stage::ui
