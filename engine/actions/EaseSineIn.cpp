/*
 * Eases along a quarter cosine, slow at first.
 */
#include "engine/actions/EaseSineIn.hpp"

#include <cmath>

namespace stage::actions {

RefPtr<EaseSineIn> EaseSineIn::create(RefPtr<ActionInterval> inner) {
    if (!inner) {
        return nullptr;
    }
    return RefPtr<EaseSineIn>(new EaseSineIn(std::move(inner)));
}

float EaseSineIn::ease(float t) const {
    // The factor is half of pi; t = 0.5 gives about 0.293.
    return 1.f - std::cos(t * 1.57079632679f);
}

} // namespace stage::actions
