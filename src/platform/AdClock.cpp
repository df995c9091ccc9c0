/*
 * Fetches the clock from the service slot, with a label naming this accessor.
 */
#include "platform/AdClock.hpp"

#include "core/ServiceSlot.hpp"

namespace spotdiff::platform {

AdClock* AdClock::getInstance() {
    return &core::ServiceSlot<AdClock>::get("AdClock::getInstance()");
}

} // namespace spotdiff::platform
