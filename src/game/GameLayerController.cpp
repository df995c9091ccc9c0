#include "game/GameLayerController.hpp"

#include "core/GameManager.hpp"
#include "data/DataCenter.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "data/UserData.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameStars.hpp"
#include "game/GameUtil.hpp"
#include "menus/LevelLayerController.hpp"
#include "menus/PauseLayerController.hpp"
#include "platform/Advertisement.hpp"
#include "platform/Analytics.hpp"
#include "platform/SoundManager.hpp"

#include <algorithm>
#include <functional>

namespace spotdiff::game {
namespace {

using stage::scene::Node;
using stage::scene::Sprite;
using stage::ui::Button;
using stage::ui::Panel;
using stage::ui::TextAtlas;

constexpr int kStarBarZ = 10;

int currentLevel() {
    return data::GameData::getInstance()->getLevel();
}

} // namespace

std::string GameLayerController::foundKeyX(int level) {
    return stage::format("user_pos_found_x_%d", level);
}

std::string GameLayerController::foundKeyY(int level) {
    return stage::format("user_pos_found_y_%d", level);
}

float GameLayerController::starBarX(float winWidth, int diffCount, float classShift) {
    return winWidth * 0.5f - GameStars::centringOffset(diffCount) - classShift;
}

float GameLayerController::layerHeight() const {
    // Nodes of the screen are laid out in the layer's 1334-high design area; on windows taller than
    // that the centred layer does not reach the window's top, so heights come from the layer.
    if (m_layer && m_layer->getContentSize().height > 0.f) {
        return m_layer->getContentSize().height;
    }
    return winSize().height;
}

const data::LevelLis* GameLayerController::findLevel(int level) const {
    for (const auto& record : m_levels) {
        if (record && record->m_level == level) {
            return record.get();
        }
    }
    return nullptr;
}

void GameLayerController::initial() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
    m_modelLevel = m_layer->getChildByName<Panel>("model_level");
    m_panelOver = m_layer->getChildByName<Panel>("panel_over");
    if (m_panelOver) {
        m_panelOver->setPositionX(win.height * 3.f);
    }
    m_levels = data::LevelData::getInstance()->getLevelData();
    initLevel();

    Node* bgOver = m_panelOver ? m_panelOver->getChildByName("bg_over") : nullptr;
    bindButton(bgOver, "btn_close", [this] { onBack(); });
    m_btnPause = bindButton(m_layer, "btn_pause", [this] { onPause(); });
    Button* btnBack = bindButton(m_modelLevel, "btn_back", [this] { onBack(); });
    m_btnShow = bindButton(m_modelLevel, "btn_show", [this] { onShowTip(); });
    m_imageTip = m_modelLevel ? m_modelLevel->getChildByName<Sprite>("image_tip") : nullptr;
    m_tipNum = m_imageTip ? m_imageTip->getChildByName<TextAtlas>("num") : nullptr;
    m_tipReady = m_modelLevel ? m_modelLevel->getChildByName<Sprite>("tip_ready") : nullptr;
    m_noVideo = m_modelLevel ? m_modelLevel->getChildByName<Sprite>("note_no_video") : nullptr;

    m_btnBack = btnBack;
    placeForDevice();

    bindButton(bgOver, "btn_replay", [this] { onReplay(); });
    bindButton(bgOver, "btn_next", [this] { onNext(); });
    m_levelNum = bgOver ? bgOver->getChildByName<TextAtlas>("level_num") : nullptr;
}

void GameLayerController::placeForDevice() {
    const GameUtil::DeviceClass device = GameUtil::deviceClass();
    const bool pad = device == GameUtil::DeviceClass::Pad;
    // The layout is authored for phones; a pad spreads the top bar, the class between lifts and
    // squeezes the pictures a little.
    placeFromLayout(m_imageTip, pad ? 80.f : 0.f);
    placeFromLayout(m_tipReady, pad ? 80.f : 0.f);
    placeFromLayout(m_noVideo, pad ? 80.f : 0.f);
    placeFromLayout(m_btnBack, pad ? -110.f : 0.f);
    placeFromLayout(m_btnShow, pad ? 80.f : 0.f);
    placeFromLayout(m_btnPause, pad ? 80.f : 0.f);
    const bool other = device == GameUtil::DeviceClass::Other;
    placeFromLayout(m_boxTop, 0.f, other ? 10.f : 0.f, other ? 0.98f : 1.f);
    placeFromLayout(m_boxBottom, 0.f, other ? 18.f : 0.f, other ? 0.98f : 1.f);
}

void GameLayerController::initLevel() {
    if (!m_layer) {
        return;
    }
    m_boxTop = m_layer->getChildByName<Sprite>("box_top");
    m_boxBottom = m_layer->getChildByName<Sprite>("box_bottom");
    m_picTop = nullptr;
    m_picBottom = nullptr;
    m_stars = nullptr;
    const stage::Size boxSize = m_boxTop ? m_boxTop->getContentSize() : stage::Size{};
    const stage::Vec2 centre{boxSize.width * 0.5f, boxSize.height * 0.5f};

    const int level = currentLevel();
    const data::LevelLis* record = findLevel(level);
    m_record = record;
    if (record) {
        data::GameData::getInstance()->setLevel(level);
        m_remaining = record->m_positions;
        m_picId = record->m_picId;
    }

    // A level without a record gets empty sprites, so later levels still have somewhere to show.
    auto makePicture = [&](LevelSprite::Location location) {
        return record ? LevelSprite::create(level, m_picId, location) : LevelSprite::create();
    };
    if (m_boxTop) {
        if (stage::RefPtr<LevelSprite> top = makePicture(LevelSprite::Location::TOP)) {
            top->setPosition(centre);
            m_boxTop->addChild(top.get());
            m_picTop = top.get();
        }
    }
    if (m_boxBottom) {
        if (stage::RefPtr<LevelSprite> bottom = makePicture(LevelSprite::Location::BOTTOM)) {
            bottom->setPosition(centre);
            m_boxBottom->addChild(bottom.get());
            m_picBottom = bottom.get();
        }
    }
    m_board.bind(m_layer, m_boxTop, m_boxBottom, m_picTop, m_picBottom);
}

void GameLayerController::enter() {
    LayerController::enter();
    stage::render::TextureCache::getInstance().removeUnusedTextures();
    platform::Analytics::onBegin(currentLevel());
    if (m_panelOver) {
        m_panelOver->setPositionX(winSize().height * 2.f);
    }

    switch (m_gameType) {
    case core::GameMode::REPLAY: {
        // Both replay routes already zero the star number; doing it here too, in the same batch as
        // the lists, means no entry of a replay can leave stars without their marks.
        const int level = currentLevel();
        stage::io::UserDefault::Batch batch;
        data::DataCenter::getInstance()->setValueVectorForKey({}, foundKeyX(level));
        data::DataCenter::getInstance()->setValueVectorForKey({}, foundKeyY(level));
        data::UserData::setStarNum(level, 0);
    }
        [[fallthrough]];
    case core::GameMode::LEVEL:
        setShown(m_modelLevel, true);
        resetFreeTip();
        setShown(m_imageTip, true);
        setShown(m_btnShow, true);
        break;
    case core::GameMode::REVIEW:
        setShown(m_modelLevel, true);
        resetFreeTip();
        setShown(m_imageTip, false);
        setShown(m_btnShow, false);
        break;
    case core::GameMode::RELAY:
        break;
    }

    createLevel();
    // The pair just replaced is shown no more: dropped now rather than at the next level's entry.
    stage::render::TextureCache::getInstance().removeUnusedTextures();
}

void GameLayerController::createLevel() {
    ++m_levelBuild;
    m_litStars = 0;
    m_board.clearMarks();
    m_board.resetZoom();
    m_remaining.clear();

    const int level = currentLevel();
    const data::LevelLis* record = findLevel(level);
    m_record = record;
    if (record) {
        data::GameData::getInstance()->setLevel(level);
        m_remaining = record->m_positions;
        m_picId = record->m_picId;
    }

    // The bar of the previous build goes entirely; an empty node left behind per level would pile up.
    if (m_stars) {
        m_stars->removeFromParent();
        m_stars = nullptr;
    }
    m_diffCount = static_cast<int>(m_remaining.size());

    if (record) {
        if (m_picTop) {
            m_picTop->setLevelPic(level, m_picId, LevelSprite::Location::TOP);
        }
        if (m_picBottom) {
            m_picBottom->setLevelPic(level, m_picId, LevelSprite::Location::BOTTOM);
        }
    } else {
        if (m_picTop) {
            m_picTop->setTexture(stage::RefPtr<stage::render::Texture>{});
        }
        if (m_picBottom) {
            m_picBottom->setTexture(stage::RefPtr<stage::render::Texture>{});
        }
    }

    m_found.clear();
    m_foundX.clear();
    m_foundY.clear();
    if (m_gameType != core::GameMode::REPLAY) {
        restoreProgress();
    }

    int lit = data::UserData::getStarNum(level);
    if (m_gameType == core::GameMode::LEVEL) {
        // The star number is the count of finds; a stale one (an older table, a lost write) would
        // aim stars past the bar and keep the level from ever being solved.
        const int finds = static_cast<int>(m_found.size());
        if (lit != finds) {
            data::UserData::setStarNum(level, finds);
            lit = finds;
        }
    }
    lit = std::clamp(lit, 0, m_diffCount);
    m_litStars = lit;

    if (stage::RefPtr<GameStars> bar = GameStars::create(m_diffCount, lit); bar && m_layer) {
        // Centred over the pictures on every class (the fixed pad and other shifts left it off centre).
        bar->setPosition(starBarX(centreX() * 2.f, m_diffCount, 0.f), layerHeight() - 40.f);
        bar->setWindowFit(stage::scene::WindowFit::Top);
        m_layer->addChild(bar.get(), kStarBarZ);
        m_stars = bar.get();
    }
}

void GameLayerController::restoreProgress() {
    const int level = currentLevel();
    const data::ValueVector xs = data::DataCenter::getInstance()->getValueVectorForKey(foundKeyX(level));
    const data::ValueVector ys = data::DataCenter::getInstance()->getValueVectorForKey(foundKeyY(level));
    // A write interrupted between the two lists leaves one longer; only complete pairs count.
    const std::size_t pairs = std::min(xs.size(), ys.size());

    std::vector<bool> matched(m_remaining.size(), false);
    for (std::size_t i = 0; i < pairs; ++i) {
        const stage::Vec2 p{static_cast<float>(xs[i].asInt()), static_cast<float>(ys[i].asInt())};
        for (std::size_t j = 0; j < m_remaining.size(); ++j) {
            if (!matched[j] && m_remaining[j] == p) {
                matched[j] = true;
                m_found.push_back(m_remaining[j]);
                onTouchNice(m_remaining[j] +
                            stage::Vec2{LevelSprite::kWidth * 0.5f, LevelSprite::kHeight * 0.5f});
                break;
            }
        }
    }

    // The in-memory lists are the matched finds only, so the next find stores clean, aligned lists.
    for (const stage::Vec2& q : m_found) {
        m_foundX.emplace_back(q.x);
        m_foundY.emplace_back(q.y);
    }

    if (!m_found.empty() && m_gameType != core::GameMode::REVIEW) {
        std::vector<stage::Vec2> left;
        for (std::size_t j = 0; j < m_remaining.size(); ++j) {
            if (!matched[j]) {
                left.push_back(m_remaining[j]);
            }
        }
        m_remaining = std::move(left);
    }
}

void GameLayerController::onBack() {
    platform::SoundManager::getInstance()->playBtn();
    exit();
    if (m_levelLayer) {
        m_levelLayer->enter();
    }
    core::GameManager::getInstance()->pause();
}

void GameLayerController::onPause() {
    platform::SoundManager::getInstance()->playBtn();
    if (!m_pauseLayer) {
        return;
    }
    // Every level-mode variant opens the panel as LEVEL: its music switch then picks the level music.
    m_pauseLayer->enter(core::GameMode::LEVEL);
    core::GameManager::getInstance()->pause();
}

void GameLayerController::onReplay() {
    platform::SoundManager::getInstance()->playBtn();
    const int level = currentLevel();
    {
        stage::io::UserDefault::Batch batch;
        data::DataCenter::getInstance()->setValueVectorForKey({}, foundKeyX(level));
        data::DataCenter::getInstance()->setValueVectorForKey({}, foundKeyY(level));
        data::UserData::setStarNum(level, 0);
    }
    if (m_panelOver) {
        m_panelOver->setPositionX(winSize().height * 2.f);
    }
    setGameType(core::GameMode::REPLAY);
    enter();
}

void GameLayerController::onNext() {
    platform::SoundManager::getInstance()->playBtn();
    if (m_panelOver) {
        m_panelOver->setPositionX(winSize().height * 3.f);
    }
    setGameType(core::GameMode::LEVEL);
    // After the last level of a shorter table (a level pack) play starts again at level 1, as it does
    // after level 60.
    const int next = currentLevel() + 1;
    data::GameData::getInstance()->setLevel(findLevel(next) || !findLevel(1) ? next : 1);
    enter();
    platform::Advertisement::showPacedIntersAd();
}

} // namespace spotdiff::game
