#include "engine/actions/Action.hpp"

#include <algorithm>

namespace stage::actions {
namespace {

// Frame times are floats summed over many frames; this keeps a 1.0 s action from needing one
// extra frame because 60 steps of 1/60 add up to 0.99999994.
constexpr double kEpsilon = 1e-6;

} // namespace

void Action::startWithTarget(scene::Node* target) {
    m_target = target;
    m_stopped = false;
}

void Action::stop() {
    m_target = nullptr;
    m_stopped = true;
}

void ActionInterval::setDuration(float d) {
    m_duration = std::max(0.f, d);
}

void ActionInterval::startWithTarget(scene::Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kEpsilon >= m_duration;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    const double t = m_duration <= 0 ? 1.0 : std::clamp(m_elapsed / m_duration, 0.0, 1.0);
    update(isDone() ? 1.f : static_cast<float>(t));
}

void ActionInstant::startWithTarget(scene::Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

} // namespace stage::actions
