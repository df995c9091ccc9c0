/*
 * Judges touches during a relay run, applies the result to score, time and pictures, and plays the
 * count-down before a run. onTouch gets a spot from judgedSpot, has PictureBoard::judge compare it
 * with m_remaining and m_found, and acts on the verdict; verdictAt asks the same question without
 * changing anything. A find moves a point from m_remaining to m_found, and emptying m_remaining
 * brings the next picture. The count-down is a chain of timed actions on m_layer:
 * playReadyGoEffect pauses the GameManager and countDownEnd resumes it.
 */
#include "relay/RelayLayerController.hpp"

#include "app/ResourceUtil.hpp"
#include "core/GameManager.hpp"
#include "data/UserData.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseSineIn.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameUtil.hpp"
#include "game/LevelSprite.hpp"
#include "platform/SoundManager.hpp"
#include "play/ModeRules.hpp"

namespace spotdiff::relay {
namespace {

using game::GameUtil;
using game::LevelSprite;
namespace actions = stage::actions;

constexpr float kStepSeconds = 0.5f;
constexpr int kCountDownZ = 200;
// Half a picture on each axis. Judged positions are measured from the picture's centre, so adding
// this turns them into points measured from its corner: a difference at (0, 0) becomes
// kPictureCentre itself.
const stage::Vec2 kPictureCentre{LevelSprite::kWidth * 0.5f, LevelSprite::kHeight * 0.5f};

} // namespace

stage::Vec2 RelayLayerController::layerTouch(stage::Vec2 t) const {
    // The layer is centred in the window, so on other shapes its origin is not the window's: the
    // point is moved by the layer's own offset, exactly, on both axes.
    return m_layer ? m_layer->convertToNodeSpace(t) : t;
}

bool RelayLayerController::isTouchInPic(stage::Vec2 window) const {
    return m_board.contains(window);
}

// The gate shared by onTouch and verdictAt, so a preview and a real touch are refused under the
// same conditions. It takes the window point, not the layer point, because m_board works in window
// coordinates here.
std::optional<play::PictureBoard::Spot> RelayLayerController::judgedSpot(stage::Vec2 window) const {
    if (!isTouchInPic(window) || !core::GameManager::getInstance()->isStarted() || !onEnter()) {
        return std::nullopt;
    }
    if (!m_picTop || !m_picBottom) {
        return std::nullopt;
    }
    return m_board.locate(window);
}

// Judges against the current lists with the arguments onTouch uses, so as long as neither list
// changes in between, both reach the same verdict for a point.
std::optional<play::PictureBoard::Verdict> RelayLayerController::verdictAt(stage::Vec2 window) const {
    const std::optional<play::PictureBoard::Spot> spot = judgedSpot(window);
    if (!spot) {
        return std::nullopt;
    }
    return play::PictureBoard::judge(spot->position, m_remaining, m_found, m_record).verdict;
}

void RelayLayerController::onTouch(stage::Vec2 window) {
    const std::optional<play::PictureBoard::Spot> spot = judgedSpot(window);
    if (!spot) {
        return;
    }
    // The touch as the layer sees it: where the time image rises.
    const stage::Vec2 t = layerTouch(window);
    const play::ModeRules& rules = play::modeRules(core::GameMode::RELAY);
    const play::PictureBoard::Judgement judgement =
        play::PictureBoard::judge(spot->position, m_remaining, m_found, m_record);
    switch (judgement.verdict) {
    case play::PictureBoard::Verdict::Found: {
        // Copied before the erase below, which would leave a reference into m_remaining pointing
        // at another element or past the end. The index is likewise valid only until that erase.
        const stage::Vec2 hit = m_remaining[judgement.index];
        m_found.push_back(hit);
        m_remaining.erase(m_remaining.begin() + static_cast<std::ptrdiff_t>(judgement.index));
        // Must come after the erase: onTouchNice tests m_remaining.empty() to decide whether the
        // picture is finished.
        onTouchNice(hit + kPictureCentre);
        // The stars burst at the difference's own position rather than under the finger; only the
        // time image uses the touch point t.
        playStarsEffect(m_board.layerPointOf(hit, spot->location));
        ++m_score;
        onScoreChange();
        onTimeChange(rules.findSeconds, t);
        break;
    }
    case play::PictureBoard::Verdict::Miss:
        // The cross is optional per mode, but the time change in onTouchError applies to a miss
        // either way.
        if (rules.missCross) {
            m_board.showMiss(spot->position + kPictureCentre, spot->location);
        }
        onTouchError(t);
        break;
    // A repeat leaves score, time and both lists as they were.
    case play::PictureBoard::Verdict::Repeat:
        stage::log("已经找出该点了");
        break;
    }
}

// Takes the point measured from the picture's corner, as onTouch passes it, and expects the find
// to have been removed from m_remaining already.
void RelayLayerController::onTouchNice(stage::Vec2 m) {
    platform::SoundManager::getInstance()->playFind();
    m_board.markFound(m);
    if (m_remaining.empty()) {
        // Cleared before the next picture, since points kept from the old one would still be
        // handed to the judge as found.
        m_found.clear();
        nextPic();
    }
}

void RelayLayerController::onTouchError(stage::Vec2 t) {
    onTimeChange(play::modeRules(core::GameMode::RELAY).missSeconds, t);
    stage::log("点错了");
}

void RelayLayerController::onScoreChange() {
    // A score equal to the best is stored again, which changes nothing: with a best of 12,
    // reaching 12 writes 12 and reaching 13 writes 13.
    if (m_score >= data::UserData::getBestScore()) {
        data::UserData::setBestScore(m_score);
    }
    if (m_scoreLabel) {
        m_scoreLabel->setString(stage::format("%d", m_score));
    }
    GameUtil::shake(m_scoreLabel, 1.2f, 0.8f);
}

void RelayLayerController::playStarsEffect(stage::Vec2 e) {
    m_board.burst(e, play::modeRules(core::GameMode::RELAY));
}

void RelayLayerController::initEffectLabel() {
    if (!m_layer) {
        return;
    }
    const stage::Vec2 at{centreX(), winSize().height * 0.5f};
    // Returns a raw pointer although the local RefPtr ends with the call: the layer's child list
    // is what keeps the sprite alive. A missing frame gives null, which the count-down methods
    // test for.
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

// Stops every action on the layer root, not just the count-down, and puts the labels back to their
// starting look. Without the reset a label would begin its next count-down at scale 1.5 and
// opacity 100, where countDownStep left it.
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
    // Has to precede the runAction below, because it stops the layer's actions and would cancel a
    // chain already queued.
    restEffectLabel();
    platform::SoundManager::getInstance()->playGo();
    core::GameManager::getInstance()->pause();
    if (m_layer) {
        m_layer->runAction(actions::CallFunc::create([this] { countDownThree(); }));
    }
}

// Shows one label for kStepSeconds while it fades and grows, then calls `next`. Three, two, one
// and go each take 0.5 s, so countDownEnd comes about 2 s after countDownThree. The first step has
// no `previous`. m_layer must be set, which playReadyGoEffect checks before starting the chain.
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
    // This runs as the last action of the final step's sequence, so stopping the layer's actions
    // here cuts off no later step of the count-down.
    restEffectLabel();
    m_countingDown = false;
    core::GameManager::getInstance()->resume();
}

} // namespace spotdiff::relay
