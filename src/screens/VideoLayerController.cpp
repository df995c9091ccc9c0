/*
 * Runs the two views of the rewarded-video panel, which share one layer and are swapped by moving
 * their panels sideways. `initial` looks up the nodes and binds the buttons, `enter` shows the
 * offer, and `onVideoClose` brings in the reward, whose two buttons close the layer and then tell
 * the game layer what was chosen. `wire` supplies that game layer, so both buttons test it for
 * null.
 */
#include "screens/VideoLayerController.hpp"
#include "screens/ScreenNodes.hpp"
#include "screens/ScreenSet.hpp"

#include "core/GameUtil.hpp"
#include "data/UserData.hpp"
#include "engine/base/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "screens/GameLayerController.hpp"

#include <functional>

namespace spotdiff::screens {
namespace {

using stage::ui::Button;

} // namespace

void VideoLayerController::initial() {
    if (!m_layer) {
        return;
    }
    m_panelReward = m_layer->getChildByName<stage::ui::Panel>(nodes::VideoLayer::Panel_chaozhao);
    m_panelVideo = m_layer->getChildByName<stage::ui::Panel>(nodes::VideoLayer::Panel_video);
    // The time display is a child of the offer panel, so without that panel there is none and
    // `onUpdateTime` does nothing.
    m_timeText =
        m_panelVideo ? m_panelVideo->getChildByName<stage::ui::TextAtlas>(nodes::VideoLayer::time) : nullptr;

    bindButton(m_panelReward, nodes::VideoLayer::btn_cz, [this] {
        platform::SoundManager::getInstance()->playBtn();
        exit();
        if (m_gameLayer) {
            m_gameLayer->resetFreeTip();
            m_gameLayer->onTip();
        }
    });
    bindButton(m_panelReward, nodes::VideoLayer::btn_close, [this] {
        exit();
        if (m_gameLayer) {
            m_gameLayer->setFreeTip();
        }
        platform::SoundManager::getInstance()->playBtn();
    });
    bindButton(m_panelVideo, nodes::VideoLayer::btn_video, [] {
        platform::SoundManager::getInstance()->playBtn();
        // With no ad ready, the tap leaves the stored video type and the open panel as they are.
        if (!platform::Advertisement::hasAwardRedeo()) {
            stage::log("no video ad!!!");
            return;
        }
        // The purpose is stored first: a host that reports the close at once must already find it.
        data::UserData::setVideoType(1);
        platform::Advertisement::showAwardRedeo();
    });
    bindButton(m_panelVideo, nodes::VideoLayer::btn_close, [this] {
        exit();
        platform::SoundManager::getInstance()->playBtn();
    });
}

void VideoLayerController::enter() {
    LayerController::enter();
    if (m_panelReward) {
        // In a 750 by 1334 window this is x = 2668, far to the right of the centred offer panel.
        m_panelReward->setPositionX(winSize().height * 2.f);
    }
    if (m_panelVideo) {
        m_panelVideo->setPositionX(centreX());
    }
}

void VideoLayerController::exit() {
    LayerController::exit();
}

void VideoLayerController::onUpdateTime(int seconds) {
    if (m_timeText) {
        m_timeText->setString(stage::format("%d/", seconds));
    }
}

void VideoLayerController::onVideoClose() {
    if (m_panelVideo) {
        m_panelVideo->setPositionX(winSize().height * 2.f);
    }
    if (m_panelReward) {
        m_panelReward->setPositionX(centreX());
    }
}

void VideoLayerController::wire(const ScreenSet& screens) {
    // Null until the game controller is added; ScreenSet::add then wires this one again.
    regLayerGame(screens.find<GameLayerController>());
}

} // namespace spotdiff::screens
