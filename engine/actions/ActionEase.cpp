/*
 * Passes start, stop and reshaped progress to an inner action, whose own step is not called, so
 * only the wrapper keeps time.
 */
#include "engine/actions/ActionEase.hpp"

namespace stage::actions {

ActionEase::ActionEase(RefPtr<ActionInterval> inner) : m_inner(std::move(inner)) {
    setDuration(m_inner ? m_inner->getDuration() : 0.f);
}

void ActionEase::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void ActionEase::stop() {
    if (m_inner) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_inner) {
        // The end skips ease, so rounding in a curve cannot leave the inner action short.
        m_inner->update(t >= 1.f ? 1.f : ease(t));
    }
}

} // namespace stage::actions
