/*
 * Builds an interval that only passes time, as its update does nothing.
 */
#include "engine/actions/DelayTime.hpp"

namespace stage::actions {

RefPtr<DelayTime> DelayTime::create(float duration) {
    RefPtr<DelayTime> a(new DelayTime());
    a->setDuration(duration);
    return a;
}

} // namespace stage::actions
