#include "relay/RelayLayerController.hpp"

#include "core/GameManager.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseBackOut.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/base/Log.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameUtil.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "relay/OverLayerController.hpp"

#include <algorithm>
#include <cmath>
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

const stage::scene::Node* childOf(const stage::scene::Node* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

// A colour channel from a fraction of 255: the fraction dropped, the low 8 bits kept.
std::uint8_t channel(float fraction) {
    // A fraction of 1 gives 255 and 0.5 gives 127, from 127.5. Callers keep it between 0 and 1; a
    // negative value would not convert to unsigned meaningfully.
    return static_cast<std::uint8_t>(static_cast<unsigned>(fraction * 255.f) & 0xFFu);
}

} // namespace

void RelayLayerController::showTimeShare(float share) {
    if (!m_timeBar) {
        return;
    }
    // Green through yellow to red, bright all the way (no muddy olive half way).
    const stage::Color3B colour{channel(std::min(1.f, 2.f * (1.f - share))),
                                channel(std::min(1.f, 2.f * share)), 0};
    m_timeBar->setColor(colour);
    // The bar's left part, then its whole rounded right end drawn after it, so the bar keeps a clean
    // round end at every length; together they are `share` of the full width, in whole texels. The
    // body reaches one texel under the end, so no gap opens between them at any scale. A bar shorter
    // than it is high is the whole bar drawn smaller: a round pill, never a pointed lens.
    const stage::Rect& full = fullBarRect();
    const float shown = std::round(share * full.size.width);
    const float cap = std::min(full.size.height, full.size.width) * 0.5f;
    const float body = std::max(shown - cap, cap);
    m_timeBar->setScale(shown < 2.f * cap ? shown / (2.f * cap) : 1.f);
    m_timeBar->setTextureRect(
        {full.origin.x, full.origin.y, std::min(full.size.width, body + 1.f), full.size.height});
    if (!m_barCap && m_timeBar->getTexture()) {
        stage::RefPtr<stage::scene::Sprite> end = stage::scene::Sprite::createWithTexture(
            stage::RefPtr<stage::render::Texture>(m_timeBar->getTexture()));
        if (end) {
            end->setAnchorPoint({0.f, 0.5f});
            m_timeBar->addChild(end.get());
            m_barCap = end.get();
        }
    }
    if (m_barCap) {
        m_barCap->setTextureRect({full.maxX() - cap, full.origin.y, cap, full.size.height});
        m_barCap->setPosition(body, full.size.height * 0.5f);
        m_barCap->setColor(colour);
    }
}

const stage::Rect& RelayLayerController::fullBarRect() {
    // Measured before showTimeShare() first cuts the bar down, then kept. Measured again later,
    // each share would be taken of an already shortened bar.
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
    showSeconds();
    if (!m_timeBar) {
        return;
    }
    showTimeShare(r);
}

void RelayLayerController::showSeconds() {
    if (m_timeNum) {
        m_timeNum->setString(stage::format("%d/", m_time));
    }
}

float RelayLayerController::topBarBottom() const {
    float bottom = m_layer ? m_layer->getContentSize().height : 0.f;
    for (const stage::scene::Node* node :
         {static_cast<const stage::scene::Node*>(m_btnPause), childOf(m_modelRelay, "loading_bg")}) {
        if (node && m_layer) {
            // The box's origin is its lower left corner, so the smaller y is the lower edge. With
            // both nodes missing, the result stays the layer's height.
            bottom = std::min(bottom, m_layer->convertToNodeSpace(node->getWorldBoundingBox().origin).y);
        }
    }
    return bottom;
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
    // A find at 89 gives 91, cut to 90, and the tick below leaves 89.
    if (m_time > kFullTime - 1) {
        m_time = kFullTime;
    }
    if (m_time <= 0) {
        m_time = 0;
        timeUp();
    }
    // If the change used up the clock, m_time is 0 and this returns at once, so timeUp() does not
    // run twice.
    onUpdateTimeBar();
    if (image && m_layer) {
        // The image rises 100 points, but stays below the top bar (the pause button, the time bar),
        // wherever the bar is on this window.
        const float ceiling = topBarBottom() - image->getContentSize().height * 0.5f;
        // With a ceiling of 880, a start at 700 rises to 800 and one at 820 stops at 880. A start
        // at 890 is already above the ceiling and stays there, since the maximum keeps the target
        // from falling below p.y.
        const float rise = std::min(p.y + 100.f, std::max(p.y, ceiling));
        m_layer->addChild(image.get(), kFloatZ);
        image->setPosition(p.x, std::min(p.y, rise));
        image->runAction(actions::Sequence::create(
            {actions::EaseBackOut::create(actions::MoveTo::create(1.0f, {p.x, rise})),
             actions::DelayTime::create(0.3f), actions::RemoveSelf::create()}));
    }
}

void RelayLayerController::timeUp() {
    m_board.resetZoom();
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
    // Set before the tick, which would return at 0 without redrawing the bar.
    m_time = kReliveTime;
    onUpdateTimeBar();
}

void RelayLayerController::gotoOver() {
    m_board.resetZoom();
    if (m_overLayer) {
        m_overLayer->enter(m_score);
    }
}

} // namespace spotdiff::relay
