#include "engine/scene/WindowPlacement.hpp"

#include <algorithm>

namespace stage::scene {

Vec2 WindowPlacement::edgeOffset(WindowFit fit, float bandHeight, Size visible, SafeAreaInsets safe) {
    // The band is centred, so each of its edges lies half the extra height inside the window's.
    const float spare = (visible.height - bandHeight) * 0.5f;
    switch (fit) {
    case WindowFit::Top:
        return {0.f, spare - safe.top};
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
