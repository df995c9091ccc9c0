/*
 * Moves in a straight line from the position read at start.
 */
#include "engine/actions/MoveTo.hpp"

#include "engine/scene/Node.hpp"

namespace stage::actions {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    RefPtr<MoveTo> a(new MoveTo());
    a->setDuration(duration);
    a->m_end = position;
    return a;
}

void MoveTo::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target) {
        // The exact end avoids rounding drift; an eased t outside 0 to 1 carries on along the
        // line.
        m_target->setPosition(t == 1.f ? m_end : m_start + (m_end - m_start) * t);
    }
}

} // namespace stage::actions
