#pragma once

#include "core/GameMode.hpp"
#include "screens/LayerController.hpp"

namespace stage::ui {
class Button;
}

namespace spotdiff::screens {

// The pause panel ("PauseLayer.csb"): resume, home, and the music switch; opening it requests
// interstitials.
class PauseLayerController : public LayerController {
public:
    void initial() override;
    void exit() override;
    using LayerController::enter;
    // Opens the panel for a play mode (LEVEL from level mode, RELAY from relay mode).
    virtual void enter(core::GameMode mode);

private:
    core::GameMode m_mode = core::GameMode::LEVEL;
    stage::ui::Button* m_btnMusicOn = nullptr;
    stage::ui::Button* m_btnMusicOff = nullptr;
};

} // namespace spotdiff::screens
