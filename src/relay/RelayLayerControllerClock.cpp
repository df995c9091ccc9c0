#include "relay/RelayLayerController.hpp"

#include "core/GameManager.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseBackOut.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Panel.hpp"
#include "game/GameUtil.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "relay/OverLayerController.hpp"

#include <cstdint>

namespace spotdiff::relay {
namespace {

namespace actions = stage::actions;

constexpr int kFloatZ = 100;
constexpr int kTimerSeconds = 6;

// The floating image of a time change; null for a change the game never makes.
const char* changeImage(int delta) {
    switch (delta) {
    case 2:
        return "pic/image_add2.png";
    case -1:
        return "pic/image_cut1.png";
    case -2:
        return "pic/image_cut2.png";
    default:
        return nullptr;
    }
}

// A colour channel from a fraction of 255: the fraction dropped, the low 8 bits kept.
std::uint8_t channel(float fraction) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(fraction * 255.f) & 0xFFu);
}

} // namespace

const stage::Rect& RelayLayerController::fullBarRect() {
    if (!m_barRect) {
        const stage::Size full = m_timeBar ? m_timeBar->getContentSize() : stage::Size{};
        const stage::Vec2 origin = m_timeBar ? m_timeBar->getTextureRect().origin : stage::Vec2{};
        m_barRect = stage::Rect{origin.x, origin.y, full.width, full.height};
    }
    return *m_barRect;
}

void RelayLayerController::onUpdateTimeBar() {
    if (m_time <= 0 || !onEnter()) {
        return;
    }
    if (m_time > kFullTime - 1) {
        m_time = kFullTime;
    }
    m_time -= 1;
    if (m_time <= 0) {
        m_time = 0;
        timeUp();
    }
    if (m_time > 0 && m_time <= kTimerSeconds) {
        platform::SoundManager::getInstance()->playTimer();
    }
    float r = static_cast<float>(m_time) / static_cast<float>(kFullTime);
    if (r <= 0.f) {
        r = 0.f;
    }
    if (!m_timeBar) {
        return;
    }
    m_timeBar->setColor({channel(1.f - r), channel(r), 0});
    const stage::Rect& full = fullBarRect();
    m_timeBar->setTextureRect({full.origin.x, full.origin.y, r * full.size.width, full.size.height});
}

void RelayLayerController::onTimeChange(int delta, stage::Vec2 p) {
    stage::RefPtr<stage::scene::Sprite> image;
    if (const char* frame = changeImage(delta)) {
        image = stage::scene::Sprite::createWithSpriteFrameName(frame);
    }
    if (delta == -1) {
        platform::SoundManager::getInstance()->playWrong();
    }
    m_time += delta;
    if (m_time > kFullTime - 1) {
        m_time = kFullTime;
    }
    if (m_time <= 0) {
        m_time = 0;
        timeUp();
    }
    onUpdateTimeBar();
    if (image && m_layer) {
        m_layer->addChild(image.get(), kFloatZ);
        image->setPosition(p);
        image->runAction(actions::Sequence::create(
            {actions::EaseBackOut::create(actions::MoveTo::create(1.0f, {p.x, p.y + 100.f})),
             actions::DelayTime::create(0.3f), actions::RemoveSelf::create()}));
    }
}

void RelayLayerController::timeUp() {
    platform::SoundManager::getInstance()->playTiemUp();
    core::GameManager::getInstance()->pause();
    if (platform::Advertisement::hasAwardRedeo()) {
        if (m_panelOver) {
            m_panelOver->setPositionX(centreX());
        }
        return;
    }
    gotoOver();
}

void RelayLayerController::relive() {
    core::GameManager::getInstance()->resume();
    m_time = kReliveTime;
    onUpdateTimeBar();
}

void RelayLayerController::gotoOver() {
    if (m_overLayer) {
        m_overLayer->enter(m_score);
    }
}

} // namespace spotdiff::relay
