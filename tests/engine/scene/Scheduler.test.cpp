/*
 * Checks when a scheduler calls its callbacks, using simulated 1/60 s frames instead of a clock. A
 * schedule is known by its target and key and takes an interval, a repeat count, a delay and a
 * paused flag; update moves time on and fires what is due. Each test builds its own scheduler.
 */
#include "engine/scene/Scheduler.hpp"

#include <gtest/gtest.h>

namespace {

using stage::Ref;
using stage::RefPtr;
using stage::scene::Scheduler;

struct Target : Ref {};

// Runs `seconds` of 1/60 s frames, as the frame loop does.
void runFrames(Scheduler& s, double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.99 s is 59.4, so 59 frames, one short of a 1 s
    // tick.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        s.update(1.0 / 60.0);
    }
}

TEST(Scheduler, IntervalsFireExactlyAsOftenAsCounted) {
    struct Case {
        float interval;
        double seconds;
        int expected;
    };
    // 4 s is 240 frames at six a tick, so 40 ticks; time left over after a tick must not be lost,
    // or long runs fall short.
    for (const Case& c :
         {Case{0.1f, 4.0, 40}, Case{1.0f, 90.0, 90}, Case{0.5f, 2.0, 4}, Case{1.0f, 0.99, 0}}) {
        Scheduler s;
        RefPtr<Target> t(new Target());
        int ticks = 0;
        s.schedule([&](float) { ++ticks; }, t.get(), c.interval, Scheduler::kRepeatForever, 0, false, "tick");
        runFrames(s, c.seconds);
        EXPECT_EQ(ticks, c.expected) << "interval " << c.interval << " for " << c.seconds << " s";
    }
}

TEST(Scheduler, ReschedulingKeepsOneScheduleAndItsPhase) {
    Scheduler s;
    RefPtr<Target> t(new Target());
    int ticks = 0;
    auto cb = [&](float) { ++ticks; };
    s.schedule(cb, t.get(), 1.0f, Scheduler::kRepeatForever, 0, false, "tick");
    runFrames(s, 0.5);
    // This is half way through the interval, so a restarted phase would put the first tick at 1.5
    // s and leave ticks at 0 below.
    s.schedule(cb, t.get(), 1.0f, Scheduler::kRepeatForever, 0, false, "tick");
    runFrames(s, 0.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(s.size(), 1u);
    runFrames(s, 3.0);
    EXPECT_EQ(ticks, 4);
}

TEST(Scheduler, UnscheduleInsideCallbackAndPausedTargets) {
    Scheduler s;
    RefPtr<Target> a(new Target());
    RefPtr<Target> b(new Target());
    int ticksA = 0, ticksB = 0;
    s.schedule(
        [&](float) {
            ++ticksA;
            // Both timers are due in this update and a's runs first, so it removes itself while
            // running and b before its turn.
            s.unschedule("tick", a.get());
            s.unschedule("tick", b.get());
        },
        a.get(), 0.1f, Scheduler::kRepeatForever, 0, false, "tick");
    s.schedule([&](float) { ++ticksB; }, b.get(), 0.1f, Scheduler::kRepeatForever, 0, false, "tick");
    runFrames(s, 1.0);
    EXPECT_EQ(ticksA, 1);
    EXPECT_EQ(ticksB, 0) << "a timer removed earlier in the same update must not fire";

    int ticksC = 0;
    s.schedule([&](float) { ++ticksC; }, a.get(), 0.1f, Scheduler::kRepeatForever, 0, true, "c");
    runFrames(s, 1.0);
    EXPECT_EQ(ticksC, 0);
    // Paused time does not count, so one second after the resume gives ten ticks and no backlog.
    s.resumeTarget(a.get());
    runFrames(s, 1.0);
    EXPECT_EQ(ticksC, 10);
}

TEST(Scheduler, OneShotAfterDelayAndTargetLifetime) {
    Scheduler s;
    Target* raw = new Target();
    RefPtr<Target> t(raw);
    int calls = 0;
    s.schedule([&](float) { ++calls; }, raw, 0, 0, 1.0f, false, "once");
    t.reset();
    // The one count left is the schedule's. raw is not used after the shot, when the schedule is
    // gone.
    EXPECT_EQ(raw->getReferenceCount(), 1) << "the schedule keeps its target alive";
    runFrames(s, 0.9);
    EXPECT_EQ(calls, 0);
    runFrames(s, 0.2);
    EXPECT_EQ(calls, 1);
    runFrames(s, 2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.size(), 0u);
}

} // namespace
