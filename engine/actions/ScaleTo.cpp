/*
 * Scales both axes in a straight line from the values read at start, with the single-factor create
 * passing the same end for both.
 */
#include "engine/actions/ScaleTo.hpp"

#include "engine/scene/Node.hpp"

namespace stage::actions {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    RefPtr<ScaleTo> a(new ScaleTo());
    a->setDuration(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return a;
}

void ScaleTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    // Sets the stored end values directly, so rounding in the interpolation cannot leave the scale
    // slightly off.
    if (t == 1.f) {
        m_target->setScale(m_endX, m_endY);
    } else {
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

} // namespace stage::actions
