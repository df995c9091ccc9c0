/*
 * Shows the result of a relay run and leads to another run or back home. initial() looks up the
 * labels and binds the buttons; enter() fills in the score, shows the screen and has the relay
 * screen decode the next run's first pair. exit() drops that pair, so the order in which a button
 * calls exit() and enters the next screen matters.
 */
#include "screens/OverLayerController.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/ScreenNodes.hpp"
#include "screens/ScreenSet.hpp"

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "core/GameUtil.hpp"
#include "data/UserData.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "screens/RelayLayerController.hpp"

namespace spotdiff::screens {
namespace {

constexpr const char* kTitleScored = "ui/title_result.png";
constexpr const char* kTitleNone = "ui/title_try_again.png";

void playBtn() {
    platform::SoundManager::getInstance()->playBtn();
}

// Moves the node relative to where it stands, so a second call would raise it again; initial()
// applies it once to each button.
void raise(stage::scene::Node* node, float dy) {
    if (node) {
        node->setPositionY(node->getPositionY() + dy);
    }
}

} // namespace

void OverLayerController::initial() {
    if (!m_layer) {
        return;
    }
    m_scoreLabel = m_layer->getChildByName<stage::ui::TextAtlas>(nodes::OverLayer::score);
    m_bestLabel = m_layer->getChildByName<stage::ui::TextAtlas>(nodes::OverLayer::best_score);
    m_newBest = m_layer->getChildByName(nodes::OverLayer::new_best);
    setShown(m_newBest, false);
    auto* panel = m_layer->getChildByName(nodes::OverLayer::bg_result);
    m_title = panel ? panel->getChildByName<stage::scene::Sprite>(nodes::OverLayer::title) : nullptr;
    if (auto* rank = m_layer->getChildByName<stage::ui::Button>(nodes::OverLayer::btn_rank)) {
        rank->addClickEventListener([](stage::Ref*) { playBtn(); });
        rank->setVisible(false);
    }
    if (auto* again = m_layer->getChildByName<stage::ui::Button>(nodes::OverLayer::btn_again)) {
        again->addClickEventListener([this](stage::Ref*) {
            playBtn();
            core::GameManager::getInstance()->start();
            if (m_relayLayer) {
                m_relayLayer->setGameType(core::GameMode::RELAY);
                m_relayLayer->playReadyGoEffect();
                m_relayLayer->enter();
            }
            // Comes after the relay screen's enter(), because exit() drops the pair decoded ahead,
            // which the new run should get to use first.
            exit();
        });
        raise(again, kButtonRise);
    }
    if (auto* home = m_layer->getChildByName<stage::ui::Button>(nodes::OverLayer::btn_home)) {
        home->addClickEventListener([this](stage::Ref*) {
            playBtn();
            // Here the pair is not wanted, so exit() lets it go before the way home begins.
            exit();
            core::GameManager::getInstance()->backHome();
        });
        raise(home, kButtonRise);
    }
}

void OverLayerController::exit() {
    LayerController::exit();
    if (m_relayLayer) {
        m_relayLayer->dropRunAhead();
    }
}

void OverLayerController::enter(int score) {
    const long now = core::GameUtil::getCurrentTime();
    const long elapsed = now - static_cast<long>(m_lastAdTime);
    stage::log("adtime-->%ld", elapsed);
    // The time is stored only when an ad is asked for, so results shown in between do not push the
    // next one back. An elapsed time equal to the interval is still too short.
    if (elapsed > platform::Advertisement::kPacedInterval) {
        platform::Advertisement::showIntersAd();
        m_lastAdTime = static_cast<int>(now);
    }
    if (m_scoreLabel) {
        m_scoreLabel->setString(stage::format("%d", score));
    }
    const int best = data::UserData::getBestScore();
    if (m_bestLabel) {
        m_bestLabel->setString(stage::format("%d", best));
    }
    // A run that found nothing is not congratulated; one that beat the best says so.
    if (m_title) {
        m_title->setSpriteFrame(score > 0 ? kTitleScored : kTitleNone);
    }
    // The best from before the run tells a new record from an equalled one: with 7 before, a score
    // of 9 shows the mark and another 7 does not. Without a relay screen, best - 1 stands in, so a
    // score equal to the stored best counts as new.
    const int before = m_relayLayer ? m_relayLayer->getBestBefore() : best - 1;
    setShown(m_newBest, score > 0 && score >= best && score > before);
    LayerController::enter();
    // The again button is up: the next run's first pair decodes while the score is read.
    if (m_relayLayer) {
        m_relayLayer->decodeRunAhead();
    }
}

void OverLayerController::wire(const ScreenSet& screens) {
    regGameLayerController(screens.find<GameLayerController>());
    regRelayLayer(screens.find<RelayLayerController>());
}

} // namespace spotdiff::screens
