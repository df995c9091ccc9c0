/*
 * Eases with a cubic that goes negative before rising to 1.
 */
#include "engine/actions/EaseBackIn.hpp"

#include <cmath>

namespace stage::actions {

RefPtr<EaseBackIn> EaseBackIn::create(RefPtr<ActionInterval> inner) {
    if (!inner) {
        return nullptr;
    }
    return RefPtr<EaseBackIn>(new EaseBackIn(std::move(inner)));
}

float EaseBackIn::ease(float t) const {
    const float s = 1.70158f;
    // At t = 0.5 this is about -0.088, behind the start.
    return t * t * ((s + 1.f) * t - s);
}

} // namespace stage::actions
