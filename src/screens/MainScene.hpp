#pragma once

#include "core/EnumGameEvent.hpp"
#include "engine/events/EventListenerCustom.hpp"
#include "engine/events/EventListenerKeyboard.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Layer.hpp"

#include <array>
#include <memory>

namespace stage::scene {
class Scene;
}

namespace spotdiff::screens {

class BgLayerController;
class GameLayerController;
class HomeLayerController;
class LevelLayerController;
class PauseLayerController;
class VideoLayerController;
class OverLayerController;
class RelayLayerController;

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

    void initUI();
    void initController();
    void regGameEvent();
    void unregGameEvent();

    // The play tick, every 1.0 s while play runs.
    void onUpdateFreeTip(float dt);
    // Opens the exit dialog (every key release counts).
    void onKeyReleased();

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

    bool isExitShown() const { return m_isExitShown; }
    bool isPlayTickScheduled() const;

    HomeLayerController* getHomeLayer() const { return m_homeLayer.get(); }
    GameLayerController* getGameLayer() const { return m_gameLayer.get(); }
    OverLayerController* getOverLayer() const { return m_overLayer.get(); }
    PauseLayerController* getPauseLayer() const { return m_pauseLayer.get(); }
    LevelLayerController* getLevelLayer() const { return m_levelLayer.get(); }
    VideoLayerController* getVideoLayer() const { return m_videoLayer.get(); }
    RelayLayerController* getRelayLayer() const { return m_relayLayer.get(); }
    SaveNotice* getSaveNotice() const { return m_saveNotice.get(); }

private:
    void schedulePlayTick();
    bool onTouchBegan(stage::events::Touch* touch);

    stage::scene::Node* m_homeNode = nullptr;
    stage::scene::Node* m_gameNode = nullptr;
    stage::scene::Node* m_overNode = nullptr;
    stage::scene::Node* m_pauseNode = nullptr;
    stage::scene::Node* m_bgNode = nullptr;
    stage::scene::Node* m_levelNode = nullptr;
    stage::scene::Node* m_videoNode = nullptr;
    stage::scene::Node* m_relayNode = nullptr;
    std::unique_ptr<HomeLayerController> m_homeLayer;
    std::unique_ptr<GameLayerController> m_gameLayer;
    std::unique_ptr<OverLayerController> m_overLayer;
    std::unique_ptr<PauseLayerController> m_pauseLayer;
    std::unique_ptr<BgLayerController> m_bgLayer;
    std::unique_ptr<LevelLayerController> m_levelLayer;
    std::unique_ptr<VideoLayerController> m_videoLayer;
    std::unique_ptr<RelayLayerController> m_relayLayer;
    std::unique_ptr<SaveNotice> m_saveNotice;
    std::array<stage::RefPtr<stage::events::EventListenerCustom>, core::kGameEventCount> m_eventListeners;
    stage::RefPtr<stage::events::EventListenerTouchOneByOne> m_touchListener;
    stage::RefPtr<stage::events::EventListenerKeyboard> m_keyListener;
    stage::RefPtr<stage::events::EventListenerCustom> m_frameListener;
    bool m_isExitShown = false;
};

} // namespace spotdiff::screens
