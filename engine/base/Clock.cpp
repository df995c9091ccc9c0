/*
 * Reads monotonic and wall-clock time from the system, and hands callers one replaceable clock:
 * while the installed pointer is null, the built-in SystemClock answers.
 */
#include "engine/base/Clock.hpp"

#include <chrono>
#include <sys/time.h>

namespace stage {
namespace {

Clock*& current() {
    static Clock* c = nullptr;
    return c;
}

} // namespace

double SystemClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

TimeOfDay SystemClock::timeOfDay() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {tv.tv_sec, tv.tv_usec};
}

Clock& clock() {
    // Built on the first call, so code run during static initialisation can use it.
    static SystemClock system;
    return current() ? *current() : system;
}

void setClock(Clock* c) {
    current() = c;
}

} // namespace stage
