#pragma once

#include "screens/LayerController.hpp"

namespace stage::scene {
class Node;
class Sprite;
} // namespace stage::scene
namespace stage::ui {
class TextAtlas;
}

namespace spotdiff::screens {

class GameLayerController;

class RelayLayerController;

// The over panel that ends a relay run ("OverLayer.csb"): score, best score, again and home. It
// paces its own interstitials with m_lastAdTime, apart from the clock the menus share: a request
// only when more than 40 seconds have passed since this panel's last one (the first opening always).
class OverLayerController : public LayerController {
public:
    // How far "btn_again" and "btn_home" are lifted from their layout places (the hidden rank button
    // leaves room).
    static constexpr float kButtonRise = 80.f;

    void regGameLayerController(GameLayerController* game) { m_gameLayer = game; }
    void regRelayLayer(RelayLayerController* relay) { m_relayLayer = relay; }
    void wire(const ScreenSet& screens) override;

    // Finds the two labels, binds the buttons, hides "btn_rank" and lifts the other two.
    void initial() override;
    // Moves the layer out of the window and lets go of the next run's first pair (enter(score) starts
    // decoding it, for the again button).
    void exit() override;
    using LayerController::enter;
    // Opens the panel with the run's score and the stored best score; logs "adtime-->N" with the
    // seconds since this panel's last interstitial request and requests one when N exceeds 40.
    virtual void enter(int score);

    int getLastAdTime() const { return m_lastAdTime; }

private:
    GameLayerController* m_gameLayer = nullptr;
    RelayLayerController* m_relayLayer = nullptr;
    stage::ui::TextAtlas* m_scoreLabel = nullptr;
    stage::ui::TextAtlas* m_bestLabel = nullptr;
    // The panel's title ("Well done!", or a plainer one for a score of 0) and the new-best badge.
    stage::scene::Sprite* m_title = nullptr;
    stage::scene::Node* m_newBest = nullptr;
    int m_lastAdTime = 0;
};

} // namespace spotdiff::screens
