/*
 * Turns an offset into an absolute end for MoveTo.
 */
#include "engine/actions/MoveBy.hpp"

#include "engine/scene/Node.hpp"

namespace stage::actions {

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    RefPtr<MoveBy> a(new MoveBy());
    a->setDuration(duration);
    a->m_delta = delta;
    return a;
}

void MoveBy::startWithTarget(scene::Node* target) {
    MoveTo::startWithTarget(target);
    // Needs the m_start just read by the base call; each restart moves on from there.
    m_end = m_start + m_delta;
}

} // namespace stage::actions
