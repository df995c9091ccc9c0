// The main scene's routing: touches to both play controllers, keys to the exit dialog, and the
// handlers of the ten game events.
#include "app/ExitDlg.hpp"
#include "app/MainScene.hpp"
#include "app/SaveNotice.hpp"
#include "core/BgLayerController.hpp"
#include "core/GameEvent.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "game/GameLayerController.hpp"
#include "menus/HomeLayerController.hpp"
#include "menus/LevelLayerController.hpp"
#include "menus/PauseLayerController.hpp"
#include "menus/VideoLayerController.hpp"
#include "platform/Advertisement.hpp"
#include "play/TouchGestures.hpp"
#include "relay/OverLayerController.hpp"
#include "relay/RelayLayerController.hpp"

#include <initializer_list>

namespace spotdiff::app {

using core::EnumGameEvent;
using core::GameEvent;
using stage::events::EventCustom;
using stage::scene::Director;

namespace {

// Name under which the tick is scheduled, stopped and queried; all three must use the same one to
// find the same timer.
const char* const kPlayTick = "onUpdateFreeTip";

} // namespace

// Listeners are attached before the base class enters, and onExit detaches them before the base
// class leaves.
void MainScene::onEnter() {
    regGameEvent();
    Layer::onEnter();
}

void MainScene::onExit() {
    unregGameEvent();
    Layer::onExit();
}

void MainScene::regGameEvent() {
    auto& dispatcher = Director::getInstance().getEventDispatcher();

    regTouches();
    m_frameListener = dispatcher.addCustomEventListener(stage::scene::Director::kFrameChangedEvent,
                                                        [this](EventCustom*) { onFrameChanged(); });

    m_keyListener = stage::events::EventListenerKeyboard::create();
    m_keyListener->onKeyReleased = [this](stage::events::KeyCode, stage::events::Event*) { onKeyReleased(); };
    dispatcher.addEventListenerWithFixedPriority(m_keyListener, 11);

    using Handler = void (MainScene::*)(EventCustom*);
    const Handler handlers[core::kGameEventCount] = {
        &MainScene::onGameStart,  &MainScene::onGameOver,    &MainScene::onGamePause,
        &MainScene::onGameResume, &MainScene::onToolChange,  &MainScene::onBackHome,
        &MainScene::onGameReady,  &MainScene::onUpdateVideo, &MainScene::onRelive,
        &MainScene::onExitCancel,
    };
    for (int i = 0; i < core::kGameEventCount; ++i) {
        const Handler h = handlers[i];
        m_eventListeners[static_cast<std::size_t>(i)] =
            GameEvent::regEvent(static_cast<EnumGameEvent>(i), [this, h](EventCustom* e) { (this->*h)(e); });
    }
}

void MainScene::unregGameEvent() {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    if (m_touchListener) {
        dispatcher.removeEventListener(m_touchListener.get());
    }
    if (m_wheelListener) {
        dispatcher.removeEventListener(m_wheelListener.get());
    }
    if (m_frameListener) {
        dispatcher.removeEventListener(m_frameListener.get());
        m_frameListener.reset();
    }
    // Back-home and exit-cancel are removed as well: a listener left behind would call into a
    // scene that is gone.
    for (auto& listener : m_eventListeners) {
        GameEvent::unregEvent(listener.get());
        listener.reset();
    }
    if (m_keyListener) {
        dispatcher.removeEventListener(m_keyListener.get());
    }
}

void MainScene::schedulePlayTick() {
    schedule([this](float dt) { onUpdateFreeTip(dt); }, 1.0f, kPlayTick);
}

bool MainScene::isPlayTickScheduled() const {
    return isScheduled(kPlayTick);
}

// Both controllers get each tick. The game's receives the elapsed time, while the relay's is
// called without it and so counts calls, one for each second of play.
void MainScene::onUpdateFreeTip(float dt) {
    if (m_gameLayer) {
        m_gameLayer->onUpdateFreeTip(dt);
    }
    if (m_relayLayer) {
        m_relayLayer->onUpdateTimeBar();
    }
}

// Leaves the home screen, then starts the tick; starting play again after a pause goes through
// onGameResume, which only restarts the tick.
void MainScene::onGameStart(EventCustom*) {
    if (m_homeLayer) {
        m_homeLayer->exit();
    }
    schedulePlayTick();
}

// Only stops the tick; the result screen isn't opened from here.
void MainScene::onGameOver(EventCustom*) {
    if (m_overLayer) {
        unschedule(kPlayTick);
    }
}

void MainScene::onGamePause(EventCustom*) {
    unschedule(kPlayTick);
    // A pause (time up, a panel, the count-down) comes between a touch and its judging: a tap still
    // down or a miss waiting out the double-tap time belongs to the play before it, so neither lands.
    if (m_gestures) {
        m_gestures->reset();
    }
}

void MainScene::onGameResume(EventCustom*) {
    schedulePlayTick();
}

void MainScene::onToolChange(EventCustom*) {
}

// Home is entered before the game, result and relay screens are left, and the advertisement is
// requested once the screens have been switched.
void MainScene::onBackHome(EventCustom*) {
    if (m_homeLayer) {
        m_homeLayer->enter();
    }
    if (m_gameLayer) {
        m_gameLayer->exit();
    }
    if (m_overLayer) {
        m_overLayer->exit();
    }
    if (m_relayLayer) {
        m_relayLayer->exit();
    }
    platform::Advertisement::showPacedIntersAd();
}

void MainScene::onGameReady(EventCustom*) {
}

void MainScene::onUpdateVideo(EventCustom*) {
    if (m_videoLayer) {
        m_videoLayer->onVideoClose();
    }
}

// Goes to the relay controller alone; the game controller takes no part in this event.
void MainScene::onRelive(EventCustom*) {
    if (m_relayLayer) {
        m_relayLayer->relive();
    }
}

// The dialog has already removed itself before throwing this event, so clearing the flag is all
// that remains. The next key release then builds a new dialog.
void MainScene::onExitCancel(EventCustom*) {
    if (m_isExitShown) {
        m_isExitShown = false;
    }
}

void MainScene::onFrameChanged() {
    // Window points mean other picture points once the screens are placed anew: a touch under way
    // and a miss waiting out the double-tap time are dropped rather than judged elsewhere.
    if (m_gestures) {
        m_gestures->reset();
    }
    // The scene's touch listener hit-tests against this layer's size: it spans the window.
    setContentSize(Director::getInstance().getWinSize());
    for (core::LayerController* screen : std::initializer_list<core::LayerController*>{
             m_bgLayer.get(), m_homeLayer.get(), m_levelLayer.get(), m_gameLayer.get(), m_relayLayer.get(),
             m_videoLayer.get(), m_overLayer.get(), m_pauseLayer.get()}) {
        if (screen) {
            screen->onFrameChanged();
        }
    }
    for (const auto& child : getChildren()) {
        if (auto* dialog = dynamic_cast<ExitDlg*>(child.get())) {
            dialog->place();
        }
    }
    if (m_saveNotice) {
        m_saveNotice->place();
    }
    // Design points are smaller on a smaller frame: the touch areas grow to match.
    core::LayerController::fitTouchTargets(this);
}

void MainScene::onKeyReleased() {
    stage::log("############-->exit22");
    // Further key releases while the dialog is open do nothing, so dialogs can't pile up.
    if (!m_isExitShown) {
        stage::log("############-->exitback");
        auto dialog = ExitDlg::create();
        stage::log("############-->exit33");
        if (dialog) {
            // Far above the highest screen, the pause screen at 15, so the dialog is drawn over
            // whatever is showing.
            addChild(dialog.get(), 300);
        }
        stage::log("############-->exit44");
        m_isExitShown = true;
    }
    stage::log("############-->exit11");
}

} // namespace spotdiff::app
