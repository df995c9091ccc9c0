/*
 * Runs the home screen: its buttons, its relay panel and the hand-over to the level and relay
 * screens. wire() supplies the other controllers, initial() finds the nodes and binds the clicks,
 * and enter() and exit() frame each showing. While home is up it also has the next screens'
 * pictures prepared ahead, and each way out takes or drops that work. Layers and nodes are tested
 * before use, so an absent one skips its own step.
 */
#include "screens/HomeLayerController.hpp"
#include "screens/ScreenNodes.hpp"
#include "screens/ScreenSet.hpp"

#include "core/GameManager.hpp"
#include "core/GameUtil.hpp"
#include "data/UserData.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Panel.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/RelayLayerController.hpp"

namespace spotdiff::screens {

using core::GameUtil;
using data::UserData;
using platform::Advertisement;
using platform::SoundManager;

void HomeLayerController::initial() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
    if (auto* bg = m_layer->getChildByName<stage::scene::Sprite>(nodes::HomeLayer::BG)) {
        m_bgAhead.setSprite(bg);
        const stage::Size size = bg->getContentSize();
        // Guards the divisions below. Each axis has its own factor, so the picture fills the
        // window exactly and may be stretched: a 640 wide picture in a 1280 wide window gets an x
        // scale of 2.
        if (size.width > 0 && size.height > 0) {
            bg->setScale(win.width / size.width, win.height / size.height);
        }
    }
    // The panels must be looked up before hideRelayPanel and the bindings below, which work on
    // these pointers.
    m_panelHome = m_layer->getChildByName<stage::ui::Panel>(nodes::HomeLayer::panel_home);
    m_panelRelay = m_layer->getChildByName<stage::ui::Panel>(nodes::HomeLayer::panel_relay);
    hideRelayPanel();
    // The bound handlers capture `this`, so the controller has to live as long as the buttons can
    // be clicked.
    bindClick(m_panelHome, nodes::HomeLayer::btn_level, [this] { onLevel(); });
    bindClick(m_panelHome, nodes::HomeLayer::btn_relay, [this] { onRelay(); });
    bindClick(m_panelHome, nodes::HomeLayer::btn_music_on, [this] { onMusicOn(); });
    bindClick(m_panelHome, nodes::HomeLayer::btn_music_off, [this] { onMusicOff(); });
    bindClick(m_panelRelay, nodes::HomeLayer::btn_challenge, [this] { onChallenge(); });
    bindClick(m_panelRelay, nodes::HomeLayer::btn_exit, [this] { onExitRelay(); });
    if (m_panelHome) {
        m_btnMusicOn = m_panelHome->getChildByName<stage::ui::Button>(nodes::HomeLayer::btn_music_on);
        m_btnMusicOff = m_panelHome->getChildByName<stage::ui::Button>(nodes::HomeLayer::btn_music_off);
    }
}

// Undoes onRelay: the panel is hidden and moved from the centre, and the run pictures being
// decoded ahead are dropped. Called on setup, on each entry and when the panel is closed.
void HomeLayerController::hideRelayPanel() {
    if (m_panelRelay) {
        m_panelRelay->setVisible(false);
        m_panelRelay->setPositionX(winSize().height);
    }
    if (m_relayLayer) {
        m_relayLayer->dropRunAhead();
    }
}

void HomeLayerController::enter() {
    m_bgAhead.take();
    hideRelayPanel();
    SoundManager* sound = SoundManager::getInstance();
    sound->returnToBGM(1);
    const bool on = sound->isSoundOpened();
    // The button shown is the one for the change still possible: btn_music_on while sound is off,
    // btn_music_off while it is on. onMusicOn and onMusicOff keep to the same rule.
    if (m_btnMusicOn) {
        m_btnMusicOn->setVisible(!on);
    }
    if (m_btnMusicOff) {
        m_btnMusicOff->setVisible(on);
    }
    LayerController::enter();
    if (m_levelLayer) {
        // Prepares the level screen's background after a delay, as that screen may be opened next.
        // onLevel takes the result and exit() drops it.
        m_levelLayer->backgroundAhead().startAfter(m_layer, PictureAhead::kDelay);
    }
    // Both flags are read here before being cleared below. The advertisement therefore needs the
    // in-game flag to be set again before a later entry can show it.
    if (UserData::isInGame() && !UserData::isFirstFlag() && Advertisement::isShowSelfAd()) {
        Advertisement::showIntersAd();
        stage::log("####################### show jiaochaituiguang!!!!!!!!!");
    } else {
        stage::log("####################### show jiaochaituiguang fail!!!!!");
    }
    UserData::setFirstFlag(false);
    UserData::setInGame(false);
}

void HomeLayerController::exit() {
    if (m_levelLayer) {
        m_levelLayer->backgroundAhead().drop();
    }
    LayerController::exit();
}

void HomeLayerController::onLevel() {
    if (m_levelLayer) {
        // Must come before exit(), which drops whatever the level background has prepared.
        m_levelLayer->backgroundAhead().take();
        exit();
        m_levelLayer->enter();
        if (m_gameLayer) {
            m_gameLayer->setGameType(core::GameMode::LEVEL);
        }
    }
    // Runs even when there is no level layer and the home screen stays up.
    Advertisement::showPacedIntersAd();
    UserData::setFirstNetWork(false);
}

// Swaps the home panel for the relay panel. Both visibility and x are set because hideRelayPanel
// changed both.
void HomeLayerController::onRelay() {
    if (m_panelHome) {
        m_panelHome->setVisible(false);
    }
    if (m_panelRelay) {
        m_panelRelay->setVisible(true);
        m_panelRelay->setPositionX(centreX());
    }
    // The challenge button is up: a run may start at the next tap, so its first pair decodes now.
    if (m_relayLayer) {
        m_relayLayer->decodeRunAhead();
    }
    UserData::setFirstNetWork(false);
}

void HomeLayerController::onChallenge() {
    SoundManager::getInstance()->playBGM(2);
    if (m_panelHome) {
        // Shown again now for the next visit: onRelay hid this panel, and enter() hides the relay
        // panel without bringing this one back.
        m_panelHome->setVisible(true);
    }
    core::GameManager::getInstance()->start();
    if (m_relayLayer) {
        m_relayLayer->setGameType(core::GameMode::RELAY);
        m_relayLayer->playReadyGoEffect();
        // The relay screen enters before home exits, the reverse of the order in onLevel.
        m_relayLayer->enter();
    }
    exit();
}

void HomeLayerController::onExitRelay() {
    if (m_panelHome) {
        m_panelHome->setVisible(true);
    }
    if (m_levelLayer) {
        // Requests the level background at once, where enter() waits PictureAhead::kDelay. The
        // relay pictures are dropped by hideRelayPanel below.
        m_levelLayer->backgroundAhead().start();
    }
    hideRelayPanel();
}

void HomeLayerController::onMusicOn() {
    // Swaps the two buttons directly, since enter() sets them from the sound state only when the
    // screen is shown.
    if (m_btnMusicOff) {
        m_btnMusicOff->setVisible(true);
    }
    if (m_btnMusicOn) {
        m_btnMusicOn->setVisible(false);
    }
    SoundManager::getInstance()->setSoundSwitch(true, 1);
}

void HomeLayerController::onMusicOff() {
    if (m_btnMusicOff) {
        m_btnMusicOff->setVisible(false);
    }
    if (m_btnMusicOn) {
        m_btnMusicOn->setVisible(true);
    }
    SoundManager::getInstance()->setSoundSwitch(false, 1);
}

// Stores the controllers the handlers hand over to. Until this has run, the handlers find no layer
// to switch to and skip those steps.
void HomeLayerController::wire(const ScreenSet& screens) {
    regLevelLayer(screens.find<LevelLayerController>());
    regGameLayer(screens.find<GameLayerController>());
    regRelayLayer(screens.find<RelayLayerController>());
}

} // namespace spotdiff::screens
