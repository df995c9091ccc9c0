/*
 * Fades in a straight line from the opacity read at start, so a restart begins from the current
 * value.
 */
#include "engine/actions/FadeTo.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

namespace stage::actions {

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    RefPtr<FadeTo> a(new FadeTo());
    a->setDuration(duration);
    a->m_end = opacity;
    return a;
}

void FadeTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) {
        const float v = t == 1.f ? m_end : m_start + (m_end - m_start) * t;
        // An overshooting ease can push t past 1; clamping keeps the byte from wrapping.
        m_target->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    }
}

} // namespace stage::actions
