#include "screens/RelayLayerController.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/OverLayerController.hpp"
#include "screens/ScreenNodes.hpp"
#include "screens/ScreenSet.hpp"

#include "core/GameManager.hpp"
#include "core/GameUtil.hpp"
#include "core/RandomSource.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "data/UserData.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "platform/Advertisement.hpp"
#include "platform/Analytics.hpp"
#include "platform/SoundManager.hpp"
#include "play/LevelSprite.hpp"
#include "screens/PauseLayerController.hpp"

#include <algorithm>
#include <numeric>
#include <random>
#include <string_view>

namespace spotdiff::screens {
namespace {

using core::GameUtil;
using play::LevelSprite;

constexpr int kPictureCount = 60;

template <class T> T* childOf(stage::scene::Node* parent, std::string_view name) {
    return parent ? parent->getChildByName<T>(name) : nullptr;
}

void playBtn() {
    platform::SoundManager::getInstance()->playBtn();
}

} // namespace

void RelayLayerController::initial() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
    m_modelRelay = childOf<stage::ui::Panel>(m_layer, nodes::GameLayer2::model_relay);
    m_panelOver = childOf<stage::ui::Panel>(m_layer, nodes::GameLayer2::panel_over);
    if (m_panelOver) {
        m_panelOver->setPositionX(win.height * 2.f);
    }
    m_levels = data::LevelData::getInstance()->getLevelData();

    initLevel();
    initEffectLabel();

    m_btnPause = childOf<stage::ui::Button>(m_layer, nodes::GameLayer2::btn_pause);
    m_scoreLabel = childOf<stage::ui::TextAtlas>(m_modelRelay, nodes::GameLayer2::score);
    m_timeNum = childOf<stage::ui::TextAtlas>(m_modelRelay, nodes::GameLayer2::time_num);
    m_timeBar = childOf<stage::scene::Sprite>(
        childOf<stage::scene::Node>(m_modelRelay, nodes::GameLayer2::loading_bg),
        nodes::GameLayer2::loading_bar);
    if (m_timeBar) {
        m_timeBar->setColor({0, 255, 0});
    }
    bindButtons();
    placeForDevice();
}

void RelayLayerController::bindButtons() {
    if (m_btnPause) {
        m_btnPause->addClickEventListener([this](stage::Ref*) {
            // Pausing in the middle of the count-down would leave the game paused with no panel
            // once the count-down resumes play, so the button does nothing then, not even the sound.
            if (m_countingDown) {
                return;
            }
            playBtn();
            if (m_pauseLayer) {
                m_pauseLayer->enter(core::GameMode::RELAY);
                core::GameManager::getInstance()->pause();
            }
        });
    }
    if (auto* pass = childOf<stage::ui::Button>(m_modelRelay, nodes::GameLayer2::btn_pass)) {
        pass->addClickEventListener([this](stage::Ref*) {
            playBtn();
            nextPic();
            const stage::Size win = winSize();
            onTimeChange(-2, {win.width * 0.5f, win.height * 0.5f + 100.f});
        });
    }
    if (auto* addTime = childOf<stage::ui::Button>(m_panelOver, nodes::GameLayer2::btn_addtime)) {
        addTime->addClickEventListener([this](stage::Ref*) {
            playBtn();
            if (m_panelOver) {
                m_panelOver->setPositionX(winSize().height * 2.f);
            }
            data::UserData::setVideoType(2);
            platform::Advertisement::showAwardRedeo();
        });
    }
    if (auto* giveUp = childOf<stage::ui::Button>(m_panelOver, nodes::GameLayer2::btn_giveup)) {
        giveUp->addClickEventListener([this](stage::Ref*) {
            playBtn();
            if (m_panelOver) {
                m_panelOver->setPositionX(winSize().height * 3.f);
            }
            gotoOver();
        });
    }
}

void RelayLayerController::placeForDevice() {
    const core::GameUtil::DeviceClass device = core::GameUtil::deviceClass();
    const float padShift = device == core::GameUtil::DeviceClass::Pad ? 80.f : 0.f;
    placeFromLayout(childOf<stage::scene::Node>(m_modelRelay, nodes::GameLayer2::image_score_3), -padShift);
    placeFromLayout(m_scoreLabel, -padShift);
    placeFromLayout(m_btnPause, padShift);
    placeFromLayout(childOf<stage::scene::Node>(m_modelRelay, nodes::GameLayer2::btn_pass), padShift);
    // The other class is a little shorter than a phone: lift the frames and squeeze them.
    const bool other = device == core::GameUtil::DeviceClass::Other;
    placeFromLayout(m_boxTop, 0.f, other ? 10.f : 0.f, other ? 0.98f : 1.f);
    placeFromLayout(m_boxBottom, 0.f, other ? 18.f : 0.f, other ? 0.98f : 1.f);
    placeCountDown();
}

void RelayLayerController::placeCountDown() {
    if (!m_boxTop || !m_boxBottom) {
        return;
    }
    // At the middle of the two pictures, wherever the class has put them.
    const stage::Rect top = m_boxTop->getBoundingBox();
    const stage::Rect bottom = m_boxBottom->getBoundingBox();
    const stage::Vec2 at{(std::min(top.minX(), bottom.minX()) + std::max(top.maxX(), bottom.maxX())) * 0.5f,
                         (std::min(top.minY(), bottom.minY()) + std::max(top.maxY(), bottom.maxY())) * 0.5f};
    for (stage::scene::Sprite* label : {m_label1, m_label2, m_label3, m_labelGo}) {
        if (label) {
            label->setPosition(at);
        }
    }
}

void RelayLayerController::initLevel() {
    m_boxTop = childOf<stage::scene::Sprite>(m_layer, nodes::GameLayer2::box_top);
    m_boxBottom = childOf<stage::scene::Sprite>(m_layer, nodes::GameLayer2::box_bottom);
    if (!m_boxTop || !m_boxBottom) {
        stage::log("relay: GameLayer2 lacks box_top or box_bottom; no pictures");
        return;
    }
    const stage::Size box = m_boxTop->getContentSize();
    const stage::Vec2 centre{box.width * 0.5f, box.height * 0.5f};
    const int level = data::GameData::getInstance()->getLevel();
    drawPicture();

    stage::RefPtr<play::LevelSprite> top =
        play::LevelSprite::create(level, m_picId, play::LevelSprite::Location::TOP);
    stage::RefPtr<play::LevelSprite> bottom =
        play::LevelSprite::create(level, m_picId, play::LevelSprite::Location::BOTTOM);
    if (!top || !bottom) {
        return;
    }
    m_boxTop->addChild(top.get());
    m_boxBottom->addChild(bottom.get());
    top->setPosition(centre);
    bottom->setPosition(centre);
    m_picTop = top.get();
    m_picBottom = bottom.get();
    m_board.bind(m_layer, m_boxTop, m_boxBottom, m_picTop, m_picBottom);
}

void RelayLayerController::createLevel() {
    m_board.clearMarks();
    m_board.resetZoom();
    m_remaining.clear();
    const int level = data::GameData::getInstance()->getLevel();
    drawPicture();
    if (m_picTop) {
        m_picTop->setLevelPic(level, m_picId, play::LevelSprite::Location::TOP);
    }
    if (m_picBottom) {
        m_picBottom->setLevelPic(level, m_picId, play::LevelSprite::Location::BOTTOM);
    }
    // The pair just replaced is no longer shown: dropping it here keeps a long run at one pair
    // instead of every picture it has seen.
    m_ahead.clear();
    stage::render::TextureCache::getInstance().removeUnusedTextures();
}

void RelayLayerController::drawPicture() {
    m_remaining.clear();
    m_record = nullptr;
    // The table normally holds every id from 1 to 60, so the first draw finds its record. A table
    // with gaps draws again; the bound keeps a table without any matching id from looping forever.
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        m_picId = getRandPid();
        const auto record = std::find_if(m_levels.begin(), m_levels.end(),
                                         [this](const auto& lis) { return lis && lis->m_picId == m_picId; });
        if (record != m_levels.end()) {
            m_record = record->get();
            m_remaining = m_record->m_positions;
            return;
        }
    }
    const auto first =
        std::find_if(m_levels.begin(), m_levels.end(), [](const auto& lis) { return lis != nullptr; });
    if (first != m_levels.end()) {
        stage::log("relay: no record for %d drawn pictures; showing picture %d", kMaxDraws,
                   (*first)->m_picId);
        m_record = first->get();
        m_picId = m_record->m_picId;
        m_remaining = m_record->m_positions;
        return;
    }
    stage::log("relay: the level table is empty; picture %d has no differences", m_picId);
}

int RelayLayerController::shuffledPid() const {
    // The pictures the table shows, in ascending order: 1..60 for the built-in table, a level pack's
    // own ids when one is played. Ids outside 1..60 are never drawn.
    std::vector<int> ids;
    for (const auto& lis : m_levels) {
        if (lis && lis->m_picId >= 1 && lis->m_picId <= kPictureCount) {
            ids.push_back(lis->m_picId);
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty()) {
        ids.resize(kPictureCount);
        std::iota(ids.begin(), ids.end(), 1);
    }
    std::mt19937 generator(core::RandomSource::deviceSeed());
    std::shuffle(ids.begin(), ids.end(), generator);
    return ids.front();
}

int RelayLayerController::getRandPid() {
    // An id drawn ahead (when the last pair was done) is the one this draw gives.
    const int id = m_nextPicId != 0 ? m_nextPicId : shuffledPid();
    m_nextPicId = 0;
    stage::log("*************************");
    stage::log("%d ", id);
    stage::log("**************************");
    return id;
}

void RelayLayerController::nextPic() {
    m_found.clear();
    // The next pair is drawn now rather than when it is shown, so its pictures decode meanwhile.
    m_nextPicId = shuffledPid();
    m_ahead = play::LevelSprite::decodeAhead(m_nextPicId);
    // The pair is over: the next one starts at 1x, and the last marks are seen whole meanwhile.
    m_board.resetZoom();
    if (m_layer) {
        m_layer->runAction(
            stage::actions::Sequence::create({stage::actions::DelayTime::create(1.0f),
                                              stage::actions::CallFunc::create([this] { createLevel(); })}));
    }
    stage::log("next");
}

void RelayLayerController::decodeRunAhead() {
    if (m_runPicId != 0) {
        return;
    }
    m_runPicId = shuffledPid();
    m_runAhead = play::LevelSprite::decodeAhead(m_runPicId);
}

void RelayLayerController::dropRunAhead() {
    m_runPicId = 0;
    if (!m_runAhead.empty()) {
        m_runAhead.clear();
        stage::render::TextureCache::getInstance().removeUnusedTextures();
    }
}

void RelayLayerController::enter() {
    // A run starts with a pair of its own: the one drawn when it could be started, if any, never
    // the next pair a run before it had drawn.
    m_nextPicId = m_runPicId;
    m_runPicId = 0;
    m_ahead = std::move(m_runAhead);
    m_runAhead.clear();
    showTimeShare(1.f);
    LayerController::enter();
    createLevel();
    m_score = 0;
    m_bestBefore = data::UserData::getBestScore();
    onScoreChange();
    m_time = kFullTime;
    showSeconds();
    stage::render::TextureCache::getInstance().removeUnusedTextures();
    platform::Analytics::onBegin(data::GameData::getInstance()->getLevel());
    if (m_panelOver) {
        m_panelOver->setPositionX(winSize().height * 3.f);
    }
}

void RelayLayerController::exit() {
    LayerController::exit();
}

bool RelayLayerController::onEnter() const {
    if (!m_layer) {
        return false;
    }
    return static_cast<double>(m_layer->getPositionX()) == static_cast<double>(winSize().width * 0.5f);
}

void RelayLayerController::onPlayTick(float dt) {
    onUpdateTimeBar();
}

void RelayLayerController::wire(const ScreenSet& screens) {
    regLevelLayer(screens.find<LevelLayerController>());
    regOverLayerController(screens.find<OverLayerController>());
    regPauseLayer(screens.find<PauseLayerController>());
}

} // namespace spotdiff::screens
