#pragma once

#include "screens/LayerController.hpp"

namespace stage::ui {
class Panel;
class TextAtlas;
} // namespace stage::ui

namespace spotdiff::screens {

class GameLayerController;

// The rewarded-video panel of level mode ("VideoLayer.csb"): the offer view, then the reward view
// once the host reports the video closed.
class VideoLayerController : public LayerController {
public:
    void regLayerGame(GameLayerController* game) { m_gameLayer = game; }
    void wire(const ScreenSet& screens) override;

    void initial() override;
    void enter() override;
    void exit() override;

    // Shows the free-tip seconds left ("%d/").
    void onUpdateTime(int seconds);
    // Switches to the reward view.
    void onVideoClose();

private:
    GameLayerController* m_gameLayer = nullptr;
    stage::ui::Panel* m_panelReward = nullptr;
    stage::ui::Panel* m_panelVideo = nullptr;
    stage::ui::TextAtlas* m_timeText = nullptr;
};

} // namespace spotdiff::screens
