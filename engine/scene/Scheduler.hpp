#pragma once

#include "engine/base/Ref.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage::scene {

// Timed callbacks keyed by (target, key). Time is counted in double precision and an interval
// fires once the accumulated time is within a microsecond of it, so 0.1 s in 1/60 s frames fires
// every 6th frame and 40 intervals take exactly 240 frames. A scheduled target is kept alive
// until its callbacks are unscheduled.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (0: every frame), after an initial `delay`, `repeat`
    // extra times after the first call (kRepeatForever: until unscheduled). An existing (target, key)
    // keeps its single schedule: only interval, repeat and callback are replaced.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);

    // Advances every timer by dt seconds, calling due callbacks in the order they were scheduled.
    void update(double dt);

    std::size_t size() const;

private:
    struct Timer {
        Callback callback;
        RefPtr<Ref> target;
        std::string key;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        bool paused = false;
        bool removed = false;
        std::uint64_t id = 0;
    };
    Timer* find(const std::string& key, const Ref* target);
    const Timer* find(const std::string& key, const Ref* target) const;
    void purge();

    std::vector<Timer> m_timers;
    std::uint64_t m_nextId = 1;
    int m_updating = 0;
};

} // namespace stage::scene
