#pragma once

#include "screens/LayerController.hpp"

#include <memory>
#include <span>

namespace spotdiff::screens {

// One screen of the main scene, as listed in ScreenTable.def.
struct ScreenEntry {
    enum class Start { Enter, Exit };

    // The layout file, "HomeLayer.csb".
    const char* layout;
    // The z-order of the screen's layer in the main scene.
    int z;
    // Whether start-up enters the screen or moves it out of the window.
    Start start;
    // A fresh controller for the screen.
    std::unique_ptr<LayerController> (*make)();
};

// Every screen, in loading and start-up order.
std::span<const ScreenEntry> screenTable();

} // namespace spotdiff::screens
