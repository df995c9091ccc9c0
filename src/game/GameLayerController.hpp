#pragma once

#include "core/GameMode.hpp"
#include "core/LayerController.hpp"
#include "data/LevelLis.hpp"
#include "data/Value.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "game/LevelSprite.hpp"
#include "play/PictureBoard.hpp"

#include <optional>
#include <string>
#include <vector>

namespace stage::scene {
class Sprite;
}
namespace stage::ui {
class Button;
class Panel;
class TextAtlas;
} // namespace stage::ui

namespace spotdiff::menus {
class LevelLayerController;
class PauseLayerController;
class VideoLayerController;
} // namespace spotdiff::menus
namespace spotdiff::relay {
class OverLayerController;
}

namespace spotdiff::game {

class GameStars;

// The level-mode screen ("GameLayer.csb"): the two pictures of the current level, the star bar, the
// tip button with its free-tip count-down, the back and pause buttons, and the result panel.
// Positions are level-table positions: picture pixels from the picture centre, y up.
//
// Progress of a level lives in the user data: its star number and the lists "user_pos_found_x_%d" /
// "user_pos_found_y_%d" of the positions found, in the order found. The three writes of one find are
// one store batch. On entering, the stored pairs are matched against the level's positions; stored
// pairs that match nothing (or lack a partner in the other list) are dropped, and in LEVEL mode the
// star number is set to the number of restored finds, so stars, marks and lists always agree.
//
// Missing layout nodes and levels without a record never crash: what needs them does nothing.
// In REVIEW mode touches on the pictures are not judged and the free-tip count-down stands still.
class GameLayerController : public core::LayerController {
public:
    void regLevelLayer(menus::LevelLayerController* level) { m_levelLayer = level; }
    void regVideoLayer(menus::VideoLayerController* video) { m_videoLayer = video; }
    void regOverLayerController(relay::OverLayerController* over) { m_overLayer = over; }
    void regPauseLayer(menus::PauseLayerController* pause) { m_pauseLayer = pause; }
    void setGameType(core::GameMode mode) { m_gameType = mode; }
    core::GameMode getGameType() const { return m_gameType; }

    // Finds the nodes, binds the buttons, builds the picture sprites and applies the device-class
    // adjustments. Does nothing without a layer.
    void initial() override;
    // Pads move the top bar's back button 110 left and the tip and pause 80 right; the class between
    // lifts the pictures 10 and 18 and squeezes them to 0.98 high. Phones keep the layout.
    void placeForDevice() override;
    // Finds the two boxes and puts a picture sprite of the current level at the centre of each.
    void initLevel();
    // Shows the screen, prepares the mode (REPLAY empties the level's stored progress) and builds the
    // current level.
    void enter() override;
    // Judges a touch at a window point: a find, a repeat on a found difference, or a miss. Only while
    // the screen is entered, the game is started, the mode is not REVIEW and the point is in a picture;
    // the point is taken where it lands on the picture at any zoom.
    void onTouch(stage::Vec2 point) override;
    // What onTouch at a window point would make of it now, null when it would not judge it;
    // changes nothing.
    std::optional<play::PictureBoard::Verdict> verdictAt(stage::Vec2 point) const;
    // Builds the current level in the existing sprites, restoring earlier finds unless replaying.
    void createLevel();

    // Whether a window point lies inside one of the two picture boxes.
    bool isTouchInPic(stage::Vec2 point) const;
    // Marks a point of the pictures' own space (origin bottom-left) on both pictures; find sound.
    void onTouchNice(stage::Vec2 picturePoint);
    // A miss: the wrong sound (not in REVIEW) and the log line.
    void onTouchError(stage::Vec2 picturePoint, LevelSprite::Location location);
    // The star burst at a point of the layer, then the flying star.
    void playStarsEffect(stage::Vec2 layerPoint);
    // Stores the star number one higher at once and flies a star from a layer point into its slot.
    void playStarFlyEffect(stage::Vec2 layerPoint);

    // 90 s to the next free tip; badge shown.
    void resetFreeTip();
    // Free tip ready; badge hidden; no effect.
    void setFreeTip();
    // Reveals one remaining difference by judging a touch on it. With nothing left to find the tip is
    // not spent.
    void onTip();
    // One second of the free-tip count-down (the argument is not used).
    void onUpdateFreeTip(float dt);
    // The "tip ready" flash with its sound.
    void playTipOpenEffecf();
    // The "Free" mark beside the tip button, shown while a free tip is ready (not in review).
    void showTipReady();
    // "No video right now" beside the tip button for a moment.
    void showNoVideo();

    // Opens the result panel when the stored star number equals the number of differences.
    void judgeGameOver();

    int getFreeTipTime() const { return m_freeTipTime; }
    int getDiffCount() const { return m_diffCount; }
    int getPicId() const { return m_picId; }
    GameStars* getStars() const { return m_stars; }
    LevelSprite* getPicTop() const { return m_picTop; }
    LevelSprite* getPicBottom() const { return m_picBottom; }
    const std::vector<stage::Vec2>& getRemaining() const { return m_remaining; }
    const std::vector<stage::Vec2>& getFound() const { return m_found; }
    play::PictureBoard& getBoard() { return m_board; }

    // The window point that shows level-table position `position` on one of the pictures; null
    // optional when that picture is not there.
    std::optional<stage::Vec2> windowPointOf(stage::Vec2 position, LevelSprite::Location location) const;

    // Centre of the first star of the star bar for `diffCount` differences centred in a width
    // `winWidth`, moved `classShift` further left.
    static float starBarX(float winWidth, int diffCount, float classShift);
    // The user-data keys of a level's found positions.
    static std::string foundKeyX(int level);
    static std::string foundKeyY(int level);

private:
    // The first record of the table copy for `level`, or null.
    const data::LevelLis* findLevel(int level) const;
    // Height the layer was laid out for (the design height when there is no layer).
    float layerHeight() const;
    void restoreProgress();
    // Where a touch at a window point is judged: null unless onTouch would judge it.
    std::optional<play::PictureBoard::Spot> judgedSpot(stage::Vec2 point) const;
    // The free-tip count on the badge and on the video panel, which would otherwise keep the
    // previous level's count until the next tick.
    void showFreeTipCount();
    void judgeFind(std::size_t index, LevelSprite::Location location);
    // Stores the level's found lists as the stored ones joined with this build's finds; returns
    // their length.
    int storeFinds(int level);
    void onStarArrived(int tag, unsigned build);
    void onBack();
    void onPause();
    void onShowTip();
    void onReplay();
    void onNext();

    stage::ui::Panel* m_modelLevel = nullptr;
    stage::ui::TextAtlas* m_tipNum = nullptr;
    int m_diffCount = 0;
    GameStars* m_stars = nullptr;
    stage::scene::Sprite* m_imageTip = nullptr;
    int m_freeTipTime = 90;
    stage::ui::Button* m_btnShow = nullptr;
    stage::ui::Panel* m_panelOver = nullptr;
    stage::ui::TextAtlas* m_levelNum = nullptr;
    stage::ui::Button* m_btnBack = nullptr;
    stage::scene::Sprite* m_tipReady = nullptr;
    stage::scene::Sprite* m_noVideo = nullptr;
    stage::ui::Button* m_btnPause = nullptr;
    core::GameMode m_gameType = core::GameMode::LEVEL;
    stage::scene::Sprite* m_boxTop = nullptr;
    stage::scene::Sprite* m_boxBottom = nullptr;
    LevelSprite* m_picTop = nullptr;
    LevelSprite* m_picBottom = nullptr;
    // The boxes and pictures above, with the hit test, judging, marks, effects and zoom.
    play::PictureBoard m_board;
    relay::OverLayerController* m_overLayer = nullptr;
    menus::PauseLayerController* m_pauseLayer = nullptr;
    menus::LevelLayerController* m_levelLayer = nullptr;
    menus::VideoLayerController* m_videoLayer = nullptr;
    std::vector<stage::RefPtr<data::LevelLis>> m_levels;
    std::vector<stage::Vec2> m_remaining;
    // The record of the level shown (held by m_levels), whose touch areas judge a touch; null when
    // the level has none.
    const data::LevelLis* m_record = nullptr;
    int m_picId = 0;
    std::vector<stage::Vec2> m_found;
    std::vector<data::Value> m_foundX;
    std::vector<data::Value> m_foundY;
    // Raised by every createLevel, so a star still flying from an earlier build lights nothing.
    unsigned m_levelBuild = 0;
    // Stars lit in the bar by arrivals of this build.
    int m_litStars = 0;
};

} // namespace spotdiff::game
