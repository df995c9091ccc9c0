/*
 * Eases with a cubic that passes 1 and then comes back to it.
 */
#include "engine/actions/EaseBackOut.hpp"

#include <cmath>

namespace stage::actions {

RefPtr<EaseBackOut> EaseBackOut::create(RefPtr<ActionInterval> inner) {
    if (!inner) {
        return nullptr;
    }
    return RefPtr<EaseBackOut>(new EaseBackOut(std::move(inner)));
}

float EaseBackOut::ease(float t) const {
    const float s = 1.70158f;
    const float u = t - 1.f;
    // At t = 0.5 this is about 1.088, already past the end.
    return u * u * ((s + 1.f) * u + s) + 1.f;
}

} // namespace stage::actions
