#include "relay/RelayLayerController.hpp"

#include "app/ResourceUtil.hpp"
#include "core/GameManager.hpp"
#include "data/UserData.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseSineIn.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameUtil.hpp"
#include "game/LevelSprite.hpp"
#include "platform/SoundManager.hpp"

namespace spotdiff::relay {
namespace {

using game::GameUtil;
using game::LevelSprite;
namespace actions = stage::actions;

constexpr float kStepSeconds = 0.5f;
constexpr int kStarFrames = 10;
constexpr int kEffectZ = 100;
constexpr int kStarZ = 101;
constexpr int kCountDownZ = 200;
const stage::Vec2 kPictureCentre{LevelSprite::kWidth * 0.5f, LevelSprite::kHeight * 0.5f};

enum class Hit { Wrong, Found, Repeat };

} // namespace

stage::Vec2 RelayLayerController::layerTouch(stage::Vec2 t) const {
    // The layer is centred in the window, so on other shapes its origin is not the window's: the
    // point is moved by the layer's own offset, exactly, on both axes.
    return m_layer ? m_layer->convertToNodeSpace(t) : t;
}

bool RelayLayerController::isTouchInPic(stage::Vec2 window) const {
    if (!m_boxTop || !m_boxBottom) {
        return false;
    }
    const stage::Vec2 t = layerTouch(window);
    const stage::Vec2 top = m_boxTop->getPosition();
    const stage::Vec2 bottom = m_boxBottom->getPosition();
    const float tw = m_boxTop->getContentSize().width * 0.5f;
    const float th = m_boxTop->getContentSize().height * 0.5f;
    const float bw = m_boxBottom->getContentSize().width * 0.5f;
    const float bh = m_boxBottom->getContentSize().height * 0.5f;
    const bool inTop = top.x - tw < t.x && t.x < top.x + tw && top.y - th < t.y && t.y < top.y + th;
    const bool inBottom =
        bottom.x - bw < t.x && t.x < bottom.x + bw && bottom.y - 2.f * bh < t.y && t.y < bottom.y;
    return inTop || inBottom;
}

bool RelayLayerController::touches(const stage::Vec2& l, const stage::Vec2& q) const {
    return m_record ? m_record->touches(l, q) : GameUtil::touchInRange(l, q);
}

void RelayLayerController::onTouch(stage::Vec2 window) {
    if (!isTouchInPic(window) || !core::GameManager::getInstance()->isStarted() || !onEnter()) {
        return;
    }
    if (!m_picTop || !m_picBottom) {
        return;
    }
    // The touch as the layer sees it: where the picture is chosen and the time image rises.
    const stage::Vec2 t = layerTouch(window);
    const bool onTop = t.y > m_boxBottom->getPositionY();
    const LevelSprite* picture = onTop ? m_picTop : m_picBottom;
    const stage::Vec2 q = picture->convertToNodeSpaceAR(window);

    // A position still open wins; otherwise the touch is a repeat when it lies on a found position,
    // but only while something is left to find: a completed pair judges every touch wrong.
    Hit result = Hit::Wrong;
    stage::Vec2 hit;
    for (auto it = m_remaining.begin(); it != m_remaining.end(); ++it) {
        if (touches(q, *it)) {
            hit = *it;
            m_found.push_back(hit);
            m_remaining.erase(it);
            result = Hit::Found;
            break;
        }
        result = Hit::Wrong;
        for (const stage::Vec2& found : m_found) {
            if (touches(q, found)) {
                result = Hit::Repeat;
                break;
            }
        }
    }

    switch (result) {
    case Hit::Found: {
        const stage::scene::Sprite* box = onTop ? m_boxTop : m_boxBottom;
        stage::Vec2 effect = box->getPosition() + hit;
        if (!onTop) {
            effect.y -= LevelSprite::kHeight * 0.5f;
        }
        onTouchNice(hit + kPictureCentre);
        playStarsEffect(effect);
        ++m_score;
        onScoreChange();
        onTimeChange(2, t);
        break;
    }
    case Hit::Wrong:
        onTouchError(t);
        break;
    case Hit::Repeat:
        stage::log("已经找出该点了");
        break;
    }
}

void RelayLayerController::onTouchNice(stage::Vec2 m) {
    platform::SoundManager::getInstance()->playFind();
    for (LevelSprite* picture : {m_picTop, m_picBottom}) {
        if (!picture) {
            continue;
        }
        if (auto mark = stage::scene::Sprite::createWithSpriteFrameName(app::s_mark_yes)) {
            picture->addChild(mark.get());
            mark->setPosition(m);
        }
    }
    if (m_remaining.empty()) {
        m_found.clear();
        nextPic();
    }
}

void RelayLayerController::onTouchError(stage::Vec2 t) {
    onTimeChange(-1, t);
    stage::log("点错了");
}

void RelayLayerController::onScoreChange() {
    if (m_score >= data::UserData::getBestScore()) {
        data::UserData::setBestScore(m_score);
    }
    if (m_scoreLabel) {
        m_scoreLabel->setString(stage::format("%d", m_score));
    }
    GameUtil::shake(m_scoreLabel, 1.2f, 0.8f);
}

void RelayLayerController::playStarsEffect(stage::Vec2 e) {
    if (!m_layer) {
        return;
    }
    // The sheet is optional decoration: without it only the star below is shown.
    if (stage::RefPtr<stage::render::Texture> sheet =
            stage::render::TextureCache::getInstance().addImage("ani_stars.png")) {
        const float fw = static_cast<float>(sheet->width()) / kStarFrames;
        const float fh = static_cast<float>(sheet->height());
        std::vector<stage::RefPtr<stage::render::SpriteFrame>> frames;
        for (int i = 0; i < kStarFrames; ++i) {
            frames.push_back(
                stage::render::SpriteFrame::create(sheet, {static_cast<float>(i) * fw, 0.f, fw, fh}));
        }
        auto animate = actions::Animate::create(stage::render::Animation::create(std::move(frames), 0.1f));
        auto burst = stage::scene::Sprite::createWithTexture(sheet, {0.f, 0.f, fw, fh});
        if (burst && animate) {
            m_layer->addChild(burst.get(), kEffectZ);
            burst->setPosition(e);
            burst->runAction(actions::Sequence::create({animate, actions::RemoveSelf::create()}));
        }
    }
    if (auto star = stage::scene::Sprite::createWithSpriteFrameName("pic/star3.png")) {
        m_layer->addChild(star.get(), kStarZ);
        star->setPosition(e);
        star->setScale(0.f);
        star->runAction(
            actions::Sequence::create({actions::EaseSineIn::create(actions::ScaleTo::create(0.5f, 1.2f)),
                                       actions::DelayTime::create(0.5f), actions::RemoveSelf::create()}));
    }
}

void RelayLayerController::initEffectLabel() {
    if (!m_layer) {
        return;
    }
    const stage::Vec2 at{centreX(), winSize().height * 0.5f};
    auto make = [&](const char* frame) -> stage::scene::Sprite* {
        stage::RefPtr<stage::scene::Sprite> label = stage::scene::Sprite::createWithSpriteFrameName(frame);
        if (!label) {
            return nullptr;
        }
        m_layer->addChild(label.get(), kCountDownZ);
        label->setPosition(at);
        label->setVisible(false);
        return label.get();
    };
    m_label1 = make(app::s_1);
    m_label2 = make(app::s_2);
    m_label3 = make(app::s_3);
    m_labelGo = make(app::s_go);
}

void RelayLayerController::restEffectLabel() {
    if (m_layer) {
        m_layer->stopAllActions();
    }
    for (stage::scene::Sprite* label : {m_label1, m_label2, m_label3, m_labelGo}) {
        if (label) {
            label->stopAllActions();
            label->setVisible(false);
            label->setScale(1.f);
            label->setOpacity(255);
        }
    }
}

void RelayLayerController::playReadyGoEffect() {
    restEffectLabel();
    platform::SoundManager::getInstance()->playGo();
    core::GameManager::getInstance()->pause();
    if (m_layer) {
        m_layer->runAction(actions::CallFunc::create([this] { countDownThree(); }));
    }
}

void RelayLayerController::countDownStep(stage::scene::Sprite* previous, stage::scene::Sprite* label,
                                         void (RelayLayerController::*next)()) {
    if (previous) {
        previous->setVisible(false);
    }
    if (label) {
        label->setVisible(true);
        label->runAction(actions::Spawn::create(
            {actions::FadeTo::create(kStepSeconds, 100),
             actions::EaseSineIn::create(actions::ScaleTo::create(kStepSeconds, 1.5f))}));
    }
    // The chain lives on the layer root, so restEffectLabel stops a count-down in progress even when
    // an image is missing.
    m_layer->runAction(
        actions::Sequence::create({actions::DelayTime::create(kStepSeconds),
                                   actions::CallFunc::create([this, next] { (this->*next)(); })}));
}

void RelayLayerController::countDownThree() {
    m_countingDown = true;
    countDownStep(nullptr, m_label3, &RelayLayerController::countDownTwo);
}

void RelayLayerController::countDownTwo() {
    countDownStep(m_label3, m_label2, &RelayLayerController::countDownOne);
}

void RelayLayerController::countDownOne() {
    countDownStep(m_label2, m_label1, &RelayLayerController::countDownGo);
}

void RelayLayerController::countDownGo() {
    countDownStep(m_label1, m_labelGo, &RelayLayerController::countDownEnd);
}

void RelayLayerController::countDownEnd() {
    if (m_labelGo) {
        m_labelGo->setVisible(false);
    }
    core::GameManager::getInstance()->start();
    restEffectLabel();
    m_countingDown = false;
    core::GameManager::getInstance()->resume();
}

} // namespace spotdiff::relay
