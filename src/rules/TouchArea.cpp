#include "rules/TouchArea.hpp"

#include <cmath>

namespace spotdiff::rules {

bool TouchArea::contains(float dx, float dy) const {
    // Doubling the offset keeps odd sizes exact: no half-pixel rounding.
    return std::fabs(dx) * 2.f < static_cast<float>(width) &&
           std::fabs(dy) * 2.f < static_cast<float>(height);
}

} // namespace spotdiff::rules
