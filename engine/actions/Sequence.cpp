/*
 * Turns overall progress into seconds and walks a cursor through the inner actions. Each is
 * started only when reached, so it reads its starting values after the earlier ones have finished.
 */
#include "engine/actions/Sequence.hpp"

namespace stage::actions {
namespace {

constexpr double kEpsilon = 1e-6;

} // namespace

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    RefPtr<Sequence> s(new Sequence());
    double total = 0;
    for (auto& a : actions) {
        if (!a) {
            continue;
        }
        // Durations 0.5, 0 and 1 give starts 0, 0.5 and 0.5.
        s->m_starts.push_back(total);
        total += a->getDuration();
        s->m_actions.push_back(std::move(a));
    }
    s->setDuration(static_cast<float>(total));
    return s;
}

void Sequence::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    m_next = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_next < m_actions.size() && m_currentStarted) {
        m_actions[m_next]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * m_duration;
    // Loops because one long frame can finish several actions.
    while (m_next < m_actions.size() && !m_stopped) {
        FiniteTimeAction* a = m_actions[m_next].get();
        const double start = m_starts[m_next];
        const double d = a->getDuration();
        if (now + kEpsilon < start) {
            return;
        }
        scene::Node* target = m_target;
        if (!m_currentStarted) {
            m_currentStarted = true;
            a->startWithTarget(target);
        }
        if (t >= 1.f || now + kEpsilon >= start + d) {
            a->update(1.f);
            // A callback may have stopped the sequence, and stop has then already dealt with this
            // action.
            if (m_stopped) {
                return;
            }
            a->stop();
            ++m_next;
            m_currentStarted = false;
        } else {
            // A zero duration always takes the branch above, so d is positive here.
            a->update(static_cast<float>((now - start) / d));
            return;
        }
    }
}

} // namespace stage::actions
