/*
 * Keeps timed callbacks in one vector and fires the due ones as update() adds frame time to each.
 * Removal only flags a timer; purge() erases flagged entries once no update is running, so indexes
 * stay valid while callbacks schedule or cancel. Timers added by a callback wait for the next
 * update.
 */
#include "engine/scene/Scheduler.hpp"

#include <algorithm>

namespace stage::scene {
namespace {

// Intervals arrive as float: 0.1f widens to about 0.1000000015, more than six steps of 1/60 s, so
// without this slack the call would slip to the seventh frame.
constexpr double kEpsilon = 1e-6;
// A long stall must not turn into a burst of hundreds of callbacks.
constexpr int kMaxFiresPerUpdate = 30;

} // namespace

Scheduler::Timer* Scheduler::find(const std::string& key, const Ref* target) {
    for (Timer& t : m_timers) {
        // Flagged timers are skipped, so a key cancelled inside a callback can be scheduled afresh
        // at once.
        if (!t.removed && t.target.get() == target && t.key == key) {
            return &t;
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const Ref* target) const {
    return const_cast<Scheduler*>(this)->find(key, target);
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (Timer* t = find(key, target)) {
        // Elapsed time carries on: with 0.4 s gathered, changing the interval from 1 to 0.3 makes
        // the timer due at the next update.
        t->callback = std::move(callback);
        t->interval = std::max(0.f, interval);
        t->repeat = repeat;
        return;
    }
    Timer t;
    t.callback = std::move(callback);
    t.target = target;
    t.key = key;
    t.interval = std::max(0.f, interval);
    t.delay = std::max(0.f, delay);
    t.repeat = repeat;
    t.paused = paused;
    t.id = m_nextId++;
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* t = find(key, target)) {
        t->removed = true;
        purge();
    }
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (Timer& t : m_timers) {
        if (t.target.get() == target) {
            t.removed = true;
        }
    }
    purge();
}

void Scheduler::unscheduleAll() {
    for (Timer& t : m_timers) {
        t.removed = true;
    }
    purge();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(const Ref* target) {
    for (Timer& t : m_timers) {
        if (t.target.get() == target) {
            t.paused = true;
        }
    }
}

void Scheduler::resumeTarget(const Ref* target) {
    for (Timer& t : m_timers) {
        if (t.target.get() == target) {
            t.paused = false;
        }
    }
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.removed; }));
}

void Scheduler::purge() {
    // Entries are only erased outside update(): callbacks may unschedule while the loop runs.
    if (m_updating > 0) {
        return;
    }
    std::vector<RefPtr<Ref>> released;
    for (Timer& t : m_timers) {
        if (t.removed) {
            released.push_back(std::move(t.target));
        }
    }
    std::erase_if(m_timers, [](const Timer& t) { return t.removed; });
    // Targets are released last: a destructor may call back into the scheduler.
    released.clear();
}

void Scheduler::update(double dt) {
    ++m_updating;
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Look the timer up by index each time: callbacks may append to the vector.
        if (m_timers[i].removed || m_timers[i].paused) {
            continue;
        }
        m_timers[i].elapsed += dt;
        if (m_timers[i].delay > 0) {
            if (m_timers[i].elapsed + kEpsilon < m_timers[i].delay) {
                continue;
            }
            m_timers[i].elapsed -= m_timers[i].delay;
            m_timers[i].delay = 0;
            // Makes the first call due as the delay ends. With delay 0.5, interval 0.2 and 0.52
            // elapsed, this gives 0.22: one call, 0.02 left over.
            m_timers[i].elapsed += m_timers[i].interval;
        }
        int fires = 0;
        while (!m_timers[i].removed && !m_timers[i].paused &&
               m_timers[i].elapsed + kEpsilon >= m_timers[i].interval && fires < kMaxFiresPerUpdate) {
            const double interval = m_timers[i].interval;
            const float arg = static_cast<float>(interval > 0 ? interval : dt);
            m_timers[i].elapsed = interval > 0 ? m_timers[i].elapsed - interval : 0;
            ++m_timers[i].fired;
            ++fires;
            // Repeat 2 means three calls, as fired must reach 3.
            const bool last = m_timers[i].repeat != kRepeatForever && m_timers[i].fired > m_timers[i].repeat;
            if (last) {
                // Flagged before the call, so the callback can reuse its own key for a new timer.
                m_timers[i].removed = true;
            }
            // Called through a copy, because the callback may replace itself or grow the vector
            // and move the stored one.
            Callback cb = m_timers[i].callback;
            cb(arg);
            // A zero interval is always due, so it must leave after one call per update.
            if (interval == 0) {
                break;
            }
        }
        if (fires == kMaxFiresPerUpdate && !m_timers[i].removed && m_timers[i].interval > 0) {
            // Drops the backlog: interval 0.01 with a 1 s step makes 30 calls and discards the
            // remaining 0.7 s.
            m_timers[i].elapsed = 0;
        }
    }
    --m_updating;
    purge();
}

} // namespace stage::scene
