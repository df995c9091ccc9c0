#pragma once

#include "engine/base/Clock.hpp"

namespace stage::backend::headless {

// A clock that moves only when told to. Frame time starts at 0; wall-clock time starts at
// `startSeconds` since the epoch and moves with it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double startSeconds = 1.8e9) : m_wallStart(startSeconds) {}

    void advance(double seconds) { m_now += seconds; }
    double monotonicSeconds() const override { return m_now; }
    TimeOfDay timeOfDay() const override;

private:
    double m_now = 0;
    double m_wallStart;
};

} // namespace stage::backend::headless
