/*
 * Takes a touch at a window point through judging to its result: a find, a logged repeat or a
 * miss. A find moves a position from m_remaining to m_found, sends a star towards the bar, stores
 * the joined lists and the star number in one batch, and marks both pictures. Progress is
 * therefore stored before the animation ends; the star's landing only lights the bar and, for the
 * last difference, opens the result panel. The value of m_levelBuild at take-off ties a flying
 * star to the level build it belongs to.
 */
#include "game/GameLayerController.hpp"

#include "app/ResourceUtil.hpp"
#include "core/GameManager.hpp"
#include "data/DataCenter.hpp"
#include "data/GameData.hpp"
#include "data/UserData.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/EaseBackOut.hpp"
#include "engine/actions/EaseSineIn.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "game/GameStars.hpp"
#include "game/GameUtil.hpp"
#include "platform/SoundManager.hpp"
#include "play/ModeRules.hpp"

#include <algorithm>

namespace spotdiff::game {
namespace {

using stage::Vec2;
using stage::scene::Sprite;

// Above the other children of the layer: the star bar is at 10 and the tip flash at 100.
constexpr int kFlyingStarZ = 101;
constexpr int kResultRowZ = 10;
constexpr int kResultRowTag = 103;
// Layer units per second, so a star 500 units from its slot flies for 0.5 s.
constexpr float kStarSpeed = 1000.f;

// Added to a level-table position, whose origin is the picture centre, to get the bottom-left
// origin that onTouchNice and onTouchError expect. Position (0, 0) becomes (kWidth / 2, kHeight /
// 2).
constexpr Vec2 kPictureCentre{LevelSprite::kWidth * 0.5f, LevelSprite::kHeight * 0.5f};

int currentLevel() {
    return data::GameData::getInstance()->getLevel();
}

} // namespace

bool GameLayerController::isTouchInPic(Vec2 point) const {
    return m_board.contains(point);
}

// The one gate for both verdictAt and onTouch, so a predicted verdict and the real touch cannot
// follow different conditions. A new condition for judging belongs here.
std::optional<play::PictureBoard::Spot> GameLayerController::judgedSpot(Vec2 point) const {
    if (!m_isShown || !isTouchInPic(point) || !core::GameManager::getInstance()->isStarted()) {
        return std::nullopt;
    }
    // Review shows a solved level with every position still listed as remaining: judging there would
    // count old finds again (stars past the bar, duplicate stored positions), so it only shows.
    if (!play::modeRules(m_gameType).judges) {
        return std::nullopt;
    }
    return m_board.locate(point);
}

std::optional<play::PictureBoard::Verdict> GameLayerController::verdictAt(Vec2 point) const {
    const std::optional<play::PictureBoard::Spot> spot = judgedSpot(point);
    if (!spot) {
        return std::nullopt;
    }
    return play::PictureBoard::judge(spot->position, m_remaining, m_found, m_record).verdict;
}

void GameLayerController::onTouch(Vec2 point) {
    const std::optional<play::PictureBoard::Spot> spot = judgedSpot(point);
    if (!spot) {
        return;
    }
    // The index in the result refers to m_remaining as it is now, so it must be used before that
    // list is changed or reshuffled.
    const play::PictureBoard::Judgement judgement =
        play::PictureBoard::judge(spot->position, m_remaining, m_found, m_record);
    switch (judgement.verdict) {
    case play::PictureBoard::Verdict::Found:
        judgeFind(judgement.index, spot->location);
        break;
    case play::PictureBoard::Verdict::Repeat:
        stage::log("已经找出该点了");
        break;
    case play::PictureBoard::Verdict::Miss:
        onTouchError(spot->position + kPictureCentre, spot->location);
        break;
    }
}

void GameLayerController::judgeFind(std::size_t index, LevelSprite::Location location) {
    // A copy, not a reference: the erase below shifts the elements, and q is still needed for the
    // star, the mark and the lists.
    const Vec2 q = m_remaining[index];
    m_found.push_back(q);
    m_remaining.erase(m_remaining.begin() + static_cast<std::ptrdiff_t>(index));

    const Vec2 e = m_board.layerPointOf(q, location);
    const int level = currentLevel();
    {
        // The star number (stored by the flying star) and both lists are one transaction: a kill
        // in between cannot leave the stars and the marks disagreeing.
        stage::io::UserDefault::Batch batch;
        // Must run before the star number is set below. With two finds stored it reads 2, aims at
        // the third slot and writes 3; run afterwards it would read 3, aim one slot too far and
        // leave 4 stored.
        playStarsEffect(e);
        const int stored = storeFinds(level);
        // The length of the joined lists has the last word over the plain increment made by the
        // flying star, so number and lists agree even when storage held finds this build did not
        // know.
        data::UserData::setStarNum(level, stored);
    }
    onTouchNice(q + kPictureCentre);
}

// Expects the new find to be in m_found already. With A and B stored and B and C found in this
// build, the result is A, B, C and the return value 3. Finds taken over from storage go into the
// stored lists only; m_found and m_remaining stay as they are.
int GameLayerController::storeFinds(int level) {
    // Read inside the find's transaction: another copy of the game on the same folder may have
    // stored finds since this level was built, and writing this copy's lists alone would drop them.
    // Only the level's own positions are kept, each once.
    auto* data = data::DataCenter::getInstance();
    const data::ValueVector xs = data->getValueVectorForKey(foundKeyX(level));
    const data::ValueVector ys = data->getValueVectorForKey(foundKeyY(level));
    std::vector<Vec2> all;
    auto add = [&](Vec2 p) {
        // Found and remaining positions together make up the level's table, so a stored pair in
        // neither list is dropped. The comparison is exact.
        const bool known = std::find(m_found.begin(), m_found.end(), p) != m_found.end() ||
                           std::find(m_remaining.begin(), m_remaining.end(), p) != m_remaining.end();
        if (known && std::find(all.begin(), all.end(), p) == all.end()) {
            all.push_back(p);
        }
    };
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
        // asInt drops decimals, so a stored pair matches only a position with whole coordinates:
        // -33 comes back as -33, but -33.5 would also come back as -33 and match nothing.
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

// Takes the position from the picture centre as it stands in the level table; kPictureCentre must
// not be added here.
std::optional<Vec2> GameLayerController::windowPointOf(Vec2 position, LevelSprite::Location location) const {
    const LevelSprite* picture = location == LevelSprite::Location::TOP ? m_picTop : m_picBottom;
    if (!picture) {
        return std::nullopt;
    }
    return picture->convertToWorldSpaceAR(position);
}

// Changes no progress, which is why restoreProgress can call it for each restored find; the find
// sound is requested each time too.
void GameLayerController::onTouchNice(Vec2 picturePoint) {
    m_board.markFound(picturePoint);
    platform::SoundManager::getInstance()->playFind();
}

void GameLayerController::onTouchError(Vec2 picturePoint, LevelSprite::Location location) {
    const play::ModeRules& rules = play::modeRules(m_gameType);
    if (rules.missSound) {
        platform::SoundManager::getInstance()->playWrong();
    }
    if (rules.missCross) {
        m_board.showMiss(picturePoint, location);
    }
    stage::log("点错了");
}

void GameLayerController::playStarsEffect(Vec2 layerPoint) {
    m_board.burst(layerPoint, play::modeRules(m_gameType));
    playStarFlyEffect(layerPoint);
}

void GameLayerController::playStarFlyEffect(Vec2 layerPoint) {
    const int level = currentLevel();
    // The count before this find serves three purposes: the index of the target slot, the tag of
    // the sprite and the tag passed to onStarArrived.
    const int stars = data::UserData::getStarNum(level);
    stage::log("stars-->%d", stars);
    // Where the bar is drawn: it follows the window's top edge, past its position in the band.
    const Vec2 barPosition =
        m_stars && m_layer ? m_layer->convertToNodeSpace(m_stars->convertToWorldSpaceAR({})) : layerPoint;
    // The bar's origin is the centre of its first star, so a count of 2 aims two spacings to the
    // right, at the third star.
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
    // Copied at take-off, because m_levelBuild may have moved on by the time the callback runs.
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

// The tag is the zero-based slot of the star. The sound plays for a star of an earlier build as
// well; only the bar and the panel are left alone.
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
    // Only the star for the last slot asks for the result: with five differences that is tag 4. An
    // earlier star landing after it does not open the panel a second time.
    if (m_diffCount == tag + 1) {
        judgeGameOver();
    }
}

void GameLayerController::judgeGameOver() {
    const int level = currentLevel();
    if (data::UserData::getStarNum(level) != m_diffCount) {
        return;
    }
    // Clears the finds in memory only. The stored lists remain, so entering the level again in
    // LEVEL mode restores them.
    m_found.clear();
    m_board.resetZoom();

    stage::scene::Node* bgOver = m_panelOver ? m_panelOver->getChildByName("bg_over") : nullptr;
    if (bgOver) {
        // The panel is reused for every level, so the row of the previous result has to go first
        // or the two would overlap.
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
        // Brings the panel in from beyond the window's side, where enter, onReplay and onNext park
        // it at a multiple of the window height.
        m_panelOver->setPositionX(centreX());
    }
    platform::SoundManager::getInstance()->playLevelUp();
    if (bgOver) {
        // Reset on each opening, because the previous one left the scale at 1 and there would be
        // nothing to grow from.
        bgOver->setScale(0.f);
        bgOver->runAction(stage::actions::EaseBackOut::create(stage::actions::ScaleTo::create(0.3f, 1.f)));
    }
}

} // namespace spotdiff::game
