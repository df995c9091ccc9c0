#pragma once

#include <cstdint>

namespace stage {

// Wall-clock time of day, as the C library's gettimeofday reports it.
struct TimeOfDay {
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
};

// The one time service of the engine: frame time (monotonic seconds) and wall-clock time.
// Desktop runs use SystemClock; headless runs install a virtual clock that tests advance.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never goes backwards.
    virtual double monotonicSeconds() const = 0;
    virtual TimeOfDay timeOfDay() const = 0;
};

class SystemClock final : public Clock {
public:
    double monotonicSeconds() const override;
    TimeOfDay timeOfDay() const override;
};

// The clock in use. Defaults to a process-wide SystemClock.
Clock& clock();
// Installs `c` (non-owning; it must outlive its use). Null restores the system clock.
void setClock(Clock* c);

} // namespace stage
