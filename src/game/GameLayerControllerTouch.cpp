#include "game/GameLayerController.hpp"

#include "app/ResourceUtil.hpp"
#include "core/GameManager.hpp"
#include "data/DataCenter.hpp"
#include "data/GameData.hpp"
#include "data/UserData.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseBackOut.hpp"
#include "engine/actions/EaseSineIn.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameStars.hpp"
#include "game/GameUtil.hpp"
#include "platform/SoundManager.hpp"

#include <algorithm>

namespace spotdiff::game {
namespace {

using stage::Vec2;
using stage::scene::Sprite;

constexpr int kBurstZ = 100;
constexpr int kFlyingStarZ = 101;
constexpr int kResultRowZ = 10;
constexpr int kResultRowTag = 103;
constexpr int kBurstFrames = 10;
constexpr float kBurstFrameSeconds = 0.1f;
constexpr float kStarSpeed = 1000.f;
constexpr const char* kWrongMark = "pic/image_no.png";
// Above the found marks of the picture.
constexpr int kWrongMarkZ = 5;

constexpr Vec2 kPictureCentre{LevelSprite::kWidth * 0.5f, LevelSprite::kHeight * 0.5f};

int currentLevel() {
    return data::GameData::getInstance()->getLevel();
}

} // namespace

bool GameLayerController::isTouchInPic(Vec2 point) const {
    if (!m_layer || !m_boxTop || !m_boxBottom) {
        return false;
    }
    // The boxes are placed in the layer, which enter() centres in the window; on windows wider or
    // taller than the layout that moves them by half the extra size, so the point is taken into the
    // layer's space rather than shifted by a fixed amount per device class.
    const Vec2 t = m_layer->convertToNodeSpace(point);
    const Vec2 top = m_boxTop->getPosition();
    const stage::Size topHalf{m_boxTop->getContentSize().width * 0.5f,
                              m_boxTop->getContentSize().height * 0.5f};
    if (t.x > top.x - topHalf.width && t.x < top.x + topHalf.width && t.y > top.y - topHalf.height &&
        t.y < top.y + topHalf.height) {
        return true;
    }
    // The bottom box hangs from the middle of its top edge.
    const Vec2 bottom = m_boxBottom->getPosition();
    const stage::Size bottomHalf{m_boxBottom->getContentSize().width * 0.5f,
                                 m_boxBottom->getContentSize().height * 0.5f};
    return t.x > bottom.x - bottomHalf.width && t.x < bottom.x + bottomHalf.width &&
           t.y > bottom.y - 2.f * bottomHalf.height && t.y < bottom.y;
}

bool GameLayerController::touches(const Vec2& l, const Vec2& q) const {
    return m_record ? m_record->touches(l, q) : GameUtil::touchInRange(l, q);
}

void GameLayerController::onTouch(Vec2 point) {
    if (!m_isShown || !isTouchInPic(point) || !core::GameManager::getInstance()->isStarted()) {
        return;
    }
    // Review shows a solved level with every position still listed as remaining: judging there would
    // count old finds again (stars past the bar, duplicate stored positions), so it only shows.
    if (m_gameType == core::GameMode::REVIEW) {
        return;
    }
    const Vec2 inLayer = m_layer->convertToNodeSpace(point);
    const auto location =
        inLayer.y > m_boxBottom->getPositionY() ? LevelSprite::Location::TOP : LevelSprite::Location::BOTTOM;
    LevelSprite* picture = location == LevelSprite::Location::TOP ? m_picTop : m_picBottom;
    if (!picture) {
        return;
    }
    // Picture pixels from the picture centre, whatever the boxes' scale.
    const Vec2 l = picture->convertToNodeSpaceAR(point);

    const auto hit = std::find_if(m_remaining.begin(), m_remaining.end(),
                                  [&](const Vec2& q) { return touches(l, q); });
    if (hit != m_remaining.end()) {
        judgeFind(static_cast<std::size_t>(hit - m_remaining.begin()), location);
        return;
    }
    const bool repeat =
        !m_remaining.empty() && std::any_of(m_found.begin(), m_found.end(),
                                            [&](const Vec2& q) { return touches(l, q); });
    if (repeat) {
        stage::log("已经找出该点了");
        return;
    }
    onTouchError(l + kPictureCentre, location);
}

void GameLayerController::judgeFind(std::size_t index, LevelSprite::Location location) {
    const Vec2 q = m_remaining[index];
    m_found.push_back(q);
    m_remaining.erase(m_remaining.begin() + static_cast<std::ptrdiff_t>(index));

    LevelSprite* picture = location == LevelSprite::Location::TOP ? m_picTop : m_picBottom;
    const Vec2 e = layerPointOf(q, picture);
    const int level = currentLevel();
    {
        // The star number (stored by the flying star) and both lists are one transaction: a kill
        // in between cannot leave the stars and the marks disagreeing.
        stage::io::UserDefault::Batch batch;
        playStarsEffect(e);
        const int stored = storeFinds(level);
        data::UserData::setStarNum(level, stored);
    }
    onTouchNice(q + kPictureCentre);
}

int GameLayerController::storeFinds(int level) {
    // Read inside the find's transaction: another copy of the game on the same folder may have
    // stored finds since this level was built, and writing this copy's lists alone would drop them.
    // Only the level's own positions are kept, each once.
    auto* data = data::DataCenter::getInstance();
    const data::ValueVector xs = data->getValueVectorForKey(foundKeyX(level));
    const data::ValueVector ys = data->getValueVectorForKey(foundKeyY(level));
    std::vector<Vec2> all;
    auto add = [&](Vec2 p) {
        const bool known = std::find(m_found.begin(), m_found.end(), p) != m_found.end() ||
                           std::find(m_remaining.begin(), m_remaining.end(), p) != m_remaining.end();
        if (known && std::find(all.begin(), all.end(), p) == all.end()) {
            all.push_back(p);
        }
    };
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
        add({static_cast<float>(xs[i].asInt()), static_cast<float>(ys[i].asInt())});
    }
    for (const Vec2& p : m_found) {
        add(p);
    }
    m_foundX.clear();
    m_foundY.clear();
    for (const Vec2& p : all) {
        m_foundX.emplace_back(p.x);
        m_foundY.emplace_back(p.y);
    }
    data->setValueVectorForKey(m_foundX, foundKeyX(level));
    data->setValueVectorForKey(m_foundY, foundKeyY(level));
    return static_cast<int>(all.size());
}

Vec2 GameLayerController::layerPointOf(Vec2 position, LevelSprite* picture) const {
    if (!picture || !m_layer) {
        return position;
    }
    return m_layer->convertToNodeSpace(picture->convertToWorldSpaceAR(position));
}

std::optional<Vec2> GameLayerController::windowPointOf(Vec2 position, LevelSprite::Location location) const {
    const LevelSprite* picture = location == LevelSprite::Location::TOP ? m_picTop : m_picBottom;
    if (!picture) {
        return std::nullopt;
    }
    return picture->convertToWorldSpaceAR(position);
}

void GameLayerController::onTouchNice(Vec2 picturePoint) {
    for (LevelSprite* picture : {m_picTop, m_picBottom}) {
        if (!picture) {
            continue;
        }
        if (stage::RefPtr<Sprite> mark = Sprite::createWithSpriteFrameName(app::s_mark_yes)) {
            mark->setPosition(picturePoint);
            picture->addChild(mark.get());
        }
    }
    platform::SoundManager::getInstance()->playFind();
}

void GameLayerController::onTouchError(Vec2 picturePoint, LevelSprite::Location location) {
    if (m_gameType != core::GameMode::REVIEW) {
        platform::SoundManager::getInstance()->playWrong();
    }
    // A brief cross where the touch missed, on the picture touched: a cross, not a ring, so it is
    // never taken for a find.
    LevelSprite* picture = location == LevelSprite::Location::TOP ? m_picTop : m_picBottom;
    if (stage::RefPtr<Sprite> cross = Sprite::createWithSpriteFrameName(kWrongMark); cross && picture) {
        cross->setPosition(picturePoint);
        picture->addChild(cross.get(), kWrongMarkZ);
        cross->runAction(stage::actions::Sequence::create({stage::actions::DelayTime::create(0.15f),
                                                           stage::actions::FadeTo::create(0.3f, 0),
                                                           stage::actions::RemoveSelf::create()}));
    }
    stage::log("点错了");
}

void GameLayerController::playStarsEffect(Vec2 layerPoint) {
    stage::RefPtr<stage::render::Texture> sheet =
        stage::render::TextureCache::getInstance().addImage("ani_stars.png");
    if (sheet && m_layer) {
        const float frameWidth = static_cast<float>(sheet->width()) / kBurstFrames;
        const float frameHeight = static_cast<float>(sheet->height());
        std::vector<stage::RefPtr<stage::render::SpriteFrame>> frames;
        for (int i = 0; i < kBurstFrames; ++i) {
            frames.push_back(stage::render::SpriteFrame::create(
                sheet, stage::Rect{static_cast<float>(i) * frameWidth, 0.f, frameWidth, frameHeight}));
        }
        stage::RefPtr<stage::render::Animation> animation =
            stage::render::Animation::create(frames, kBurstFrameSeconds);
        stage::RefPtr<Sprite> burst =
            frames.front() ? Sprite::createWithSpriteFrame(frames.front()) : nullptr;
        if (burst && animation) {
            burst->setPosition(layerPoint);
            m_layer->addChild(burst.get(), kBurstZ);
            burst->runAction(stage::actions::Sequence::create(
                {stage::actions::Animate::create(animation), stage::actions::RemoveSelf::create()}));
        }
    }
    playStarFlyEffect(layerPoint);
}

void GameLayerController::playStarFlyEffect(Vec2 layerPoint) {
    const int level = currentLevel();
    const int stars = data::UserData::getStarNum(level);
    stage::log("stars-->%d", stars);
    // Where the bar is drawn: it follows the window's top edge, past its position in the band.
    const Vec2 barPosition =
        m_stars && m_layer ? m_layer->convertToNodeSpace(m_stars->convertToWorldSpaceAR({})) : layerPoint;
    const Vec2 target = barPosition + Vec2{static_cast<float>(stars) * GameStars::kSpacing, 0.f};
    const float flight = layerPoint.distance(target) / kStarSpeed;
    data::UserData::setStarNum(level, stars + 1);

    stage::RefPtr<Sprite> star = Sprite::createWithSpriteFrameName("pic/star3.png");
    if (!star || !m_layer) {
        onStarArrived(stars, m_levelBuild);
        return;
    }
    m_layer->addChild(star.get(), kFlyingStarZ, stars);
    star->setPosition(layerPoint);
    star->setScale(0.f);
    const unsigned build = m_levelBuild;
    Sprite* flying = star.get();
    star->runAction(stage::actions::Sequence::create(
        {stage::actions::EaseSineIn::create(stage::actions::ScaleTo::create(0.5f, 1.2f)),
         stage::actions::Spawn::create(
             {stage::actions::ScaleTo::create(flight, 0.6f), stage::actions::MoveTo::create(flight, target)}),
         stage::actions::CallFunc::create([this, flying, stars, build] {
             flying->removeFromParent();
             onStarArrived(stars, build);
         })}));
}

void GameLayerController::onStarArrived(int tag, unsigned build) {
    platform::SoundManager::getInstance()->playAddStar();
    // A star started before the level was rebuilt (left, replayed, next) was already counted; the
    // bar and the result panel now belong to another build.
    if (build != m_levelBuild) {
        return;
    }
    // Stars can land out of order when a short flight overtakes a long one; the bar never goes back.
    m_litStars = std::max(m_litStars, tag + 1);
    if (m_stars) {
        m_stars->starsChange(m_diffCount, m_litStars);
    }
    if (m_diffCount == tag + 1) {
        judgeGameOver();
    }
}

void GameLayerController::judgeGameOver() {
    const int level = currentLevel();
    if (data::UserData::getStarNum(level) != m_diffCount) {
        return;
    }
    m_found.clear();

    stage::scene::Node* bgOver = m_panelOver ? m_panelOver->getChildByName("bg_over") : nullptr;
    if (bgOver) {
        bgOver->removeChildByTag(kResultRowTag);
        if (stage::RefPtr<GameStars> row = GameStars::create(m_diffCount, m_diffCount)) {
            const stage::Size size = bgOver->getContentSize();
            row->setPosition(size.width * 0.5f - GameStars::centringOffset(m_diffCount), size.height * 0.37f);
            bgOver->addChild(row.get(), kResultRowZ, kResultRowTag);
        }
    }
    if (m_levelNum) {
        m_levelNum->setString(stage::format("%d", level));
    }
    if (m_panelOver) {
        m_panelOver->setPositionX(centreX());
    }
    platform::SoundManager::getInstance()->playLevelUp();
    if (bgOver) {
        bgOver->setScale(0.f);
        bgOver->runAction(stage::actions::EaseBackOut::create(stage::actions::ScaleTo::create(0.3f, 1.f)));
    }
}

} // namespace spotdiff::game
