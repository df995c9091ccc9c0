#include "engine/scene/WindowPlacement.hpp"

#include <algorithm>

namespace stage::scene {

Vec2 WindowPlacement::edgeOffset(WindowFit fit, float bandHeight, Size visible, SafeAreaInsets safe) {
    // The band is centred, so each of its edges lies half the extra height inside the window's.
    const float spare = (visible.height - bandHeight) * 0.5f;
    switch (fit) {
    case WindowFit::Top:
        // The reserved strip is kept clear only as far as the window has height to spare: a node
        // below its place in the band would sit on what the layout put under it (a 16:9 phone
        // showing its status bar would push the level's top bar onto the top picture).
        return {0.f, spare - std::clamp(safe.top, 0.f, std::max(spare, 0.f))};
    case WindowFit::Bottom:
        return {0.f, safe.bottom - spare};
    case WindowFit::None:
    case WindowFit::Band:
    case WindowFit::Cover:
        break;
    }
    return {0.f, 0.f};
}

float WindowPlacement::coverScale(Size content, Size visible) {
    if (content.width <= 0.f || content.height <= 0.f) {
        return 1.f;
    }
    return std::max(visible.width / content.width, visible.height / content.height);
}

Rect WindowPlacement::coverRect(Rect rect, Size visible) {
    const Vec2 centre{rect.origin.x + rect.size.width * 0.5f, rect.origin.y + rect.size.height * 0.5f};
    if (!Rect(0.f, 0.f, visible.width, visible.height).containsPoint(centre)) {
        return rect;
    }
    const float minX = std::min(rect.minX(), 0.f);
    const float minY = std::min(rect.minY(), 0.f);
    const float maxX = std::max(rect.maxX(), visible.width);
    const float maxY = std::max(rect.maxY(), visible.height);
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace stage::scene
