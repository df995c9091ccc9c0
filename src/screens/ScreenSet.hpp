#pragma once

#include "screens/LayerController.hpp"

#include <memory>
#include <vector>

namespace spotdiff::screens {

// The main scene's screen controllers, owned, in the order they were added (the screen table's).
class ScreenSet {
public:
    // Takes `controller` and lets every controller added so far, the new one included, take the
    // others it works with (LayerController::wire).
    void add(std::unique_ptr<LayerController> controller);

    // The controller of class T, or null when there is none (yet).
    template <class T> T* find() const {
        for (const auto& controller : m_controllers) {
            if (auto* found = dynamic_cast<T*>(controller.get())) {
                return found;
            }
        }
        return nullptr;
    }

    auto begin() const { return m_controllers.begin(); }
    auto end() const { return m_controllers.end(); }

private:
    std::vector<std::unique_ptr<LayerController>> m_controllers;
};

} // namespace spotdiff::screens
