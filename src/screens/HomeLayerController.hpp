#pragma once

#include "screens/LayerController.hpp"
#include "screens/PictureAhead.hpp"

namespace stage::ui {
class Button;
class Panel;
} // namespace stage::ui

namespace spotdiff::screens {

class GameLayerController;
class RelayLayerController;

class LevelLayerController;

// The home screen ("HomeLayer.csb"): level selection, the relay sub-panel, the music switch, and the
// once-per-launch cross-promotion request.
class HomeLayerController : public LayerController {
public:
    void regLevelLayer(LevelLayerController* level) { m_levelLayer = level; }
    void regGameLayer(GameLayerController* game) { m_gameLayer = game; }
    void regRelayLayer(RelayLayerController* relay) { m_relayLayer = relay; }
    void wire(const ScreenSet& screens) override;

    void initial() override;
    void enter() override;
    // The home screen's background, decoded ahead by the screens whose buttons lead here.
    PictureAhead& backgroundAhead() { return m_bgAhead; }
    // Moves the layer out of the window. The level list's background decodes ahead while the level
    // button shows (from a quarter second after this screen shows) and is let go on any other way
    // out; not on the home screen of a launch, whose heap already peaks with the start-up's pictures
    // (this screen shows before the level list exists). A relay run's first pair decodes while the relay sub-panel
    // shows, for its challenge button; closing the panel (or entering this screen) lets it go.
    void exit() override;

private:
    void onLevel();
    void onRelay();
    void onChallenge();
    void onExitRelay();
    void onMusicOn();
    void onMusicOff();
    void hideRelayPanel();

    LevelLayerController* m_levelLayer = nullptr;
    GameLayerController* m_gameLayer = nullptr;
    RelayLayerController* m_relayLayer = nullptr;
    stage::ui::Panel* m_panelHome = nullptr;
    PictureAhead m_bgAhead;
    stage::ui::Panel* m_panelRelay = nullptr;
    stage::ui::Button* m_btnMusicOn = nullptr;
    stage::ui::Button* m_btnMusicOff = nullptr;
};

} // namespace spotdiff::screens
