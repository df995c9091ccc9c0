/*
 * Builds the constant table of screens by including ScreenTable.def under macros that turn each
 * screen line into a ScreenEntry, whose maker creates the controller on demand.
 */
#include "screens/ScreenTable.hpp"

#include "screens/BgLayerController.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/OverLayerController.hpp"
#include "screens/PauseLayerController.hpp"
#include "screens/RelayLayerController.hpp"
#include "screens/VideoLayerController.hpp"

#include <array>

namespace spotdiff::screens {

namespace {

template <class Controller> std::unique_ptr<LayerController> make() {
    return std::make_unique<Controller>();
}

constexpr ScreenEntry::Start enter = ScreenEntry::Start::Enter;
constexpr ScreenEntry::Start exit = ScreenEntry::Start::Exit;

// `HomeLayer` becomes "HomeLayer.csb" by stringizing and literal joining; the trailing comma
// separates the entries.
#define SPOTDIFF_SCREEN(layout, z, start, controller)                                                        \
    ScreenEntry{#layout ".csb", z, start, &make<controller>},
// Expands to nothing, so a line using it adds no entry.
#define SPOTDIFF_LAYOUT(layout)
const ScreenEntry kScreens[] = {
#include "screens/ScreenTable.def"
};
#undef SPOTDIFF_SCREEN
#undef SPOTDIFF_LAYOUT

} // namespace

std::span<const ScreenEntry> screenTable() {
    return kScreens;
}

} // namespace spotdiff::screens
