#include "engine/backend/headless/VirtualClock.hpp"

#include <cmath>

namespace stage::backend::headless {

TimeOfDay VirtualClock::timeOfDay() const {
    // Microsecond rounding keeps whole frame counts on whole seconds (60 frames of 1/60 s = 1 s).
    const auto micros = static_cast<std::int64_t>(std::llround((m_wallStart + m_now) * 1e6));
    return {micros / 1000000, micros % 1000000};
}

} // namespace stage::backend::headless
