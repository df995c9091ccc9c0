/*
 * Adds a controller and rewires the whole set, so earlier ones find later partners.
 */
#include "screens/ScreenSet.hpp"

namespace spotdiff::screens {

void ScreenSet::add(std::unique_ptr<LayerController> controller) {
    m_controllers.push_back(std::move(controller));
    for (const auto& each : m_controllers) {
        each->wire(*this);
    }
}

} // namespace spotdiff::screens
