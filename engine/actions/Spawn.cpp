/*
 * Starts all its actions at once and gives each its own progress from the shared clock, marking
 * those that reach the end so they are not updated again.
 */
#include "engine/actions/Spawn.hpp"

#include <algorithm>

namespace stage::actions {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    RefPtr<Spawn> s(new Spawn());
    float longest = 0;
    for (auto& a : actions) {
        if (a) {
            longest = std::max(longest, a->getDuration());
            s->m_actions.push_back(std::move(a));
        }
    }
    s->setDuration(longest);
    return s;
}

void Spawn::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        // Finished actions are left alone; only those still running need stopping.
        if (!m_finished[i]) {
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    // Checking m_stopped each time ends the pass if a callback stops the group.
    for (std::size_t i = 0; i < m_actions.size() && !m_stopped; ++i) {
        if (m_finished[i]) {
            continue;
        }
        const double d = m_actions[i]->getDuration();
        // With durations 1 and 2, t = 0.5 is 1 s: the first gets 1, the second 0.5. Instant
        // actions get 1 on the first update.
        const float local = (t >= 1.f || d <= 0) ? 1.f : static_cast<float>(std::min(1.0, now / d));
        m_actions[i]->update(local);
        if (local >= 1.f) {
            m_finished[i] = true;
        }
    }
}

} // namespace stage::actions
