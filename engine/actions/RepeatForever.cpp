/*
 * Loops an inner action by restarting it whenever it finishes, carrying the surplus time over so
 * the loop does not drift.
 */
#include "engine/actions/RepeatForever.hpp"

namespace stage::actions {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<ActionInterval> inner) {
    if (!inner) {
        return nullptr;
    }
    RefPtr<RepeatForever> r(new RepeatForever());
    r->m_inner = std::move(inner);
    return r;
}

void RepeatForever::startWithTarget(scene::Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // A callback inside the step may have stopped this action, which must not restart then.
    if (!m_stopped && m_inner->isDone()) {
        // A 1.0 s action that reached 1.02 restarts 0.02 s in.
        const double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        if (over > 0) {
            m_inner->step(static_cast<float>(over));
        }
    }
}

} // namespace stage::actions
