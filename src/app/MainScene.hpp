#pragma once

#include "core/EnumGameEvent.hpp"
#include "engine/events/EventListenerCustom.hpp"
#include "engine/events/EventListenerKeyboard.hpp"
#include "engine/events/EventListenerMouse.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Layer.hpp"

#include <array>
#include <memory>

namespace stage::scene {
class Scene;
}

namespace spotdiff::core {
class BgLayerController;
}
namespace spotdiff::game {
class GameLayerController;
}
namespace spotdiff::menus {
class HomeLayerController;
class LevelLayerController;
class PauseLayerController;
class VideoLayerController;
} // namespace spotdiff::menus
namespace spotdiff::play {
class PictureBoard;
class TouchGestures;
} // namespace spotdiff::play
namespace spotdiff::relay {
class OverLayerController;
class RelayLayerController;
} // namespace spotdiff::relay

namespace spotdiff::app {

class SaveNotice;

// The one scene of the game after loading: every screen's layer, its controller, the touch and key
// routing, the game-event handlers and the one-second play tick.
class MainScene : public stage::scene::Layer {
public:
    static stage::RefPtr<stage::scene::Scene> createScene();
    static stage::RefPtr<MainScene> create();

    MainScene();
    ~MainScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Must run before initController, which passes the node pointers stored here to the
    // controllers.
    void initUI();
    void initController();
    // Called from onEnter and paired with unregGameEvent in onExit; the listeners capture this, so
    // every registration needs its removal.
    void regGameEvent();
    void unregGameEvent();

    // The play tick, every 1.0 s while play runs.
    void onUpdateFreeTip(float dt);
    // Opens the exit dialog (every key release counts).
    void onKeyReleased();

    // The handlers ignore their event argument; the parameter is there so that all of them fit one
    // member-pointer table in regGameEvent.
    void onGameStart(stage::events::EventCustom* event);
    void onGameOver(stage::events::EventCustom* event);
    void onGamePause(stage::events::EventCustom* event);
    void onGameResume(stage::events::EventCustom* event);
    void onToolChange(stage::events::EventCustom* event);
    void onBackHome(stage::events::EventCustom* event);
    void onGameReady(stage::events::EventCustom* event);
    void onUpdateVideo(stage::events::EventCustom* event);
    void onRelive(stage::events::EventCustom* event);
    void onExitCancel(stage::events::EventCustom* event);
    // The window changed shape: every screen, the exit dialog and the save notice are placed for the
    // new window; the level, the relay and every panel keep their state.
    void onFrameChanged();

    // True from the key release that opens the dialog until EVENT_GAME_EXITCANCEL arrives.
    bool isExitShown() const { return m_isExitShown; }
    bool isPlayTickScheduled() const;

    // The getters lend their pointers: the scene keeps ownership, and the result is null until
    // init() has created the object.
    menus::HomeLayerController* getHomeLayer() const { return m_homeLayer.get(); }
    game::GameLayerController* getGameLayer() const { return m_gameLayer.get(); }
    relay::OverLayerController* getOverLayer() const { return m_overLayer.get(); }
    menus::PauseLayerController* getPauseLayer() const { return m_pauseLayer.get(); }
    menus::LevelLayerController* getLevelLayer() const { return m_levelLayer.get(); }
    menus::VideoLayerController* getVideoLayer() const { return m_videoLayer.get(); }
    relay::RelayLayerController* getRelayLayer() const { return m_relayLayer.get(); }
    SaveNotice* getSaveNotice() const { return m_saveNotice.get(); }

private:
    void schedulePlayTick();
    // Touches go through the gesture reader: taps to both play controllers when they end, pinches,
    // drags, double taps and wheel turns to the picture board of the play screen shown.
    void regTouches();
    bool onTouchBegan(stage::events::Touch* touch);
    // The picture board of the play screen in the window, or null.
    play::PictureBoard* shownBoard() const;

    stage::scene::Node* m_homeNode = nullptr;
    stage::scene::Node* m_gameNode = nullptr;
    stage::scene::Node* m_overNode = nullptr;
    stage::scene::Node* m_pauseNode = nullptr;
    stage::scene::Node* m_bgNode = nullptr;
    stage::scene::Node* m_levelNode = nullptr;
    stage::scene::Node* m_videoNode = nullptr;
    stage::scene::Node* m_relayNode = nullptr;
    std::unique_ptr<menus::HomeLayerController> m_homeLayer;
    std::unique_ptr<game::GameLayerController> m_gameLayer;
    std::unique_ptr<relay::OverLayerController> m_overLayer;
    std::unique_ptr<menus::PauseLayerController> m_pauseLayer;
    std::unique_ptr<core::BgLayerController> m_bgLayer;
    std::unique_ptr<menus::LevelLayerController> m_levelLayer;
    std::unique_ptr<menus::VideoLayerController> m_videoLayer;
    std::unique_ptr<relay::RelayLayerController> m_relayLayer;
    std::unique_ptr<SaveNotice> m_saveNotice;
    std::array<stage::RefPtr<stage::events::EventListenerCustom>, core::kGameEventCount> m_eventListeners;
    stage::RefPtr<stage::events::EventListenerTouchOneByOne> m_touchListener;
    stage::RefPtr<stage::events::EventListenerMouse> m_wheelListener;
    std::unique_ptr<play::TouchGestures> m_gestures;
    stage::RefPtr<stage::events::EventListenerKeyboard> m_keyListener;
    stage::RefPtr<stage::events::EventListenerCustom> m_frameListener;
    // Kept as a flag because the scene holds no pointer to the dialog, which removes itself when
    // cancelled.
    bool m_isExitShown = false;
};

} // namespace spotdiff::app
