#include "game/GameLayerController.hpp"

#include "core/RandomSource.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameUtil.hpp"
#include "menus/VideoLayerController.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"

#include <algorithm>
#include <random>

namespace spotdiff::game {
namespace {

constexpr int kFreeTipSeconds = 90;
constexpr int kTipOpenZ = 100;
constexpr std::uint8_t kTipOpenStartOpacity = 60;
constexpr float kNoVideoSeconds = 1.5f;

} // namespace

void GameLayerController::resetFreeTip() {
    m_freeTipTime = kFreeTipSeconds;
    if (m_imageTip) {
        m_imageTip->setVisible(true);
    }
    setShown(m_tipReady, false);
    // The badge shows the new count at once, not the old one until the next tick.
    showFreeTipCount();
}

void GameLayerController::showFreeTipCount() {
    if (m_tipNum) {
        m_tipNum->setString(stage::format("%d/", m_freeTipTime));
    }
    if (m_videoLayer) {
        m_videoLayer->onUpdateTime(m_freeTipTime);
    }
}

void GameLayerController::setFreeTip() {
    m_freeTipTime = 0;
    if (m_imageTip) {
        m_imageTip->setVisible(false);
    }
    showTipReady();
}

void GameLayerController::showTipReady() {
    // Where the count-down was, until the tip is used: the flash alone is gone after three seconds.
    setShown(m_tipReady, m_freeTipTime <= 0 && m_gameType != core::GameMode::REVIEW);
}

void GameLayerController::showNoVideo() {
    if (!m_noVideo) {
        return;
    }
    m_noVideo->stopAllActions();
    m_noVideo->setVisible(true);
    m_noVideo->setOpacity(255);
    m_noVideo->runAction(stage::actions::Sequence::create(
        {stage::actions::DelayTime::create(kNoVideoSeconds), stage::actions::FadeTo::create(0.3f, 0),
         stage::actions::CallFunc::create([this] { m_noVideo->setVisible(false); })}));
}

void GameLayerController::onShowTip() {
    platform::SoundManager::getInstance()->playBtn();
    if (m_freeTipTime <= 0) {
        onTip();
    } else if (platform::Advertisement::hasAwardRedeo()) {
        if (m_videoLayer) {
            m_videoLayer->enter();
        }
    } else {
        stage::log("#################### no video");
        showNoVideo();
    }
}

void GameLayerController::onTip() {
    stage::log("Use Tip");
    // With nothing left to find (a solved level entered again) the tip would reveal nothing, so the
    // free tip stays ready instead of being spent.
    if (m_remaining.empty()) {
        return;
    }
    resetFreeTip();

    // The new order stays: a later touch in range of two positions finds the one now first.
    std::mt19937 generator(core::RandomSource::deviceSeed());
    std::shuffle(m_remaining.begin(), m_remaining.end(), generator);
    const stage::Vec2 q = m_remaining.front();
    const auto location =
        GameUtil::getRandomBoolean(0.5f) ? LevelSprite::Location::TOP : LevelSprite::Location::BOTTOM;

    // The tip touches the window point that shows q on the chosen picture, wherever the layer sits
    // in the window, and is then judged like any touch.
    if (const std::optional<stage::Vec2> point = windowPointOf(q, location)) {
        onTouch(*point);
    }
}

void GameLayerController::onUpdateFreeTip(float /*dt*/) {
    // The play tick also runs during relay play and behind other screens; review has no tip.
    if (!m_isShown || m_gameType == core::GameMode::REVIEW || m_gameType == core::GameMode::RELAY) {
        return;
    }
    if (m_freeTipTime <= 0) {
        return;
    }
    --m_freeTipTime;
    if (m_freeTipTime <= 0) {
        m_freeTipTime = 0;
        playTipOpenEffecf();
        if (m_imageTip) {
            m_imageTip->setVisible(false);
        }
        showTipReady();
    }
    showFreeTipCount();
}

void GameLayerController::playTipOpenEffecf() {
    platform::SoundManager::getInstance()->playFreeTip();
    stage::RefPtr<stage::scene::Sprite> flash =
        stage::scene::Sprite::createWithSpriteFrameName("pic/image_tip_open.png");
    if (!flash || !m_layer) {
        return;
    }
    m_layer->addChild(flash.get(), kTipOpenZ);
    flash->setPosition(centreX(), layerHeight() * 0.55f);
    flash->setOpacity(kTipOpenStartOpacity);
    flash->runAction(stage::actions::Sequence::create({stage::actions::FadeTo::create(1.5f, 255),
                                                       stage::actions::DelayTime::create(1.5f),
                                                       stage::actions::RemoveSelf::create()}));
}

} // namespace spotdiff::game
