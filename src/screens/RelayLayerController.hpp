#pragma once

#include "core/GameMode.hpp"
#include "data/LevelLis.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"
#include "play/PictureBoard.hpp"
#include "screens/LayerController.hpp"

#include <optional>
#include <vector>

namespace stage::scene {
class Sprite;
}
namespace stage::ui {
class Button;
class Panel;
class TextAtlas;
} // namespace stage::ui

namespace spotdiff::play {
class LevelSprite;
}

namespace spotdiff::screens {

class LevelLayerController;
class PauseLayerController;

class OverLayerController;

// Relay mode ("GameLayer2.csb"): random picture pairs against a 90-second clock, a point per find,
// time gained and lost, the 3-2-1-GO count-down, time-up with an optional relive.
//
// Positions in m_remaining and m_found are level-table positions (picture pixels from the picture
// centre, y up). Touch points are window coordinates; while the layer is on screen they are compared
// with the frames' layer positions, shifted by the device-class offset (120 on a pad, 70 on other
// screens) and, on windows taller than the layout, lowered by the layer's offset from the window's
// bottom. A layout that lacks a node leaves the parts that need it inert; nothing here
// crashes on a missing node.
class RelayLayerController : public LayerController {
public:
    // Seconds of a full clock, the start of every run.
    static constexpr int kFullTime = 90;
    // Seconds a relive restarts the clock with (the immediate tick leaves one less).
    static constexpr int kReliveTime = 20;
    // Draws of a picture id with no record tolerated before falling back to the table's first record.
    static constexpr int kMaxDraws = 32;

    void regOverLayerController(OverLayerController* over) { m_overLayer = over; }
    void regPauseLayer(PauseLayerController* pause) { m_pauseLayer = pause; }
    void regLevelLayer(LevelLayerController* level) { m_levelLayer = level; }
    void wire(const ScreenSet& screens) override;
    void setGameType(core::GameMode mode) { m_gameType = mode; }

    // Finds the nodes, lays out a first random pair, creates the count-down images, binds the four
    // buttons and applies the device-class offsets. Nothing without a layer.
    void initial() override;
    // Pads move the score 80 left and pause and pass 80 right; the class between lifts the frames
    // 10 and 18 and squeezes them to 0.98 high. Phones keep the layout.
    void placeForDevice() override;
    // Creates the two picture sprites with a first random pair; once, from initial().
    void initLevel();
    // Clears the marks and loads a new random pair into the existing picture sprites.
    void createLevel();
    // Clears m_found and loads a new pair one second later (an action on the layer root, so the end
    // of the count-down cancels it). Logs "next".
    void nextPic();
    // A uniform picture id among those of the level table (1 to 60; all of 1..60 when the table has
    // none): a fresh Mersenne Twister seeded from core::RandomSource::deviceSeed() shuffles the
    // ascending list of ids and the first element is returned; the id nextPic drew ahead, if there
    // is one, instead. Logs 25 asterisks, "<id> ", 26 asterisks.
    int getRandPid();
    // A picture id of the table drawn at random, without a log line.
    int shuffledPid() const;
    // The first pair of a run the player can start now (the challenge or again button shows): drawn
    // (without its log line, which comes when it is shown) and decoding on the texture cache's
    // workers, so the run's first frame shows it. Kept until enter takes it or dropRunAhead lets it
    // go; nothing when one is kept already.
    void decodeRunAhead();
    // Lets go of that pair (no run will start from here), dropping its textures from the cache.
    void dropRunAhead();
    // A new run: full green bar, layer centred, new pair (the one decodeRunAhead drew, if kept), score 0, 90
    // seconds, unused textures dropped, time-up panel off screen. Does not start the clock.
    void enter() override;
    // Moves the layer out of the window; the run's state is kept.
    void exit() override;
    // True exactly when the layer root's x equals half the window width.
    bool onEnter() const;

    // Judges a touch (window coordinates) while the game state is started and the layer is on screen,
    // where it lands on the picture at any zoom; a wrong one is crossed there.
    void onTouch(stage::Vec2 point) override;
    void onPlayTick(float dt) override;
    // What onTouch at a window point would make of it now, null when it would not judge it;
    // changes nothing.
    std::optional<play::PictureBoard::Verdict> verdictAt(stage::Vec2 point) const;
    // True when the point lies strictly inside the top frame (anchored at its centre) or the bottom
    // frame (anchored at the middle of its top edge), as placed in the layer.
    bool isTouchInPic(stage::Vec2 point) const;
    // Find sound and a mark on both pictures at `picturePoint` (picture space, origin bottom-left);
    // when the pair is complete, the next pair follows.
    void onTouchNice(stage::Vec2 picturePoint);
    // A wrong touch: one second off, shown at the touch point; logs "点错了".
    void onTouchError(stage::Vec2 point);
    // Raises the stored best score when the score reaches it, shows the score, pulses the label.
    void onScoreChange();
    // The star-burst sheet and the growing star at a layer point; both remove themselves.
    void playStarsEffect(stage::Vec2 layerPoint);
    // Creates the hidden count-down images; once, from initial().
    void initEffectLabel();
    // Stops every action of the layer root (a pending next pair, a count-down) and of the count-down
    // images, hides them and resets their scale and opacity.
    void restEffectLabel();
    // The two-second 3-2-1-GO count-down: go sound, game paused until it ends, then started and
    // resumed. The pause button is inert while it runs.
    void playReadyGoEffect();

    // Applies a time change (+2 find, -1 wrong touch with the wrong sound, -2 pass), ticks the clock
    // once and floats the change's image up from `point` (layer coordinates).
    void onTimeChange(int delta, stage::Vec2 point);
    // One second off while the layer is on screen and time is left; redraws the bar (length and
    // green-to-red colour) and plays the timer sound in the last six seconds.
    void onUpdateTimeBar();
    // Time-up sound, game paused, then the time-up panel when a rewarded video is ready, else the
    // over panel.
    void timeUp();
    // After a rewarded video: play resumes with 20 seconds, ticked at once to 19.
    void relive();
    // Opens the over panel with the score.
    void gotoOver();

    int getScore() const { return m_score; }
    int getTime() const { return m_time; }
    int getPicId() const { return m_picId; }
    // The next pair's pictures, decoding from the moment the current pair was done until the next
    // one is shown; empty otherwise.
    const std::vector<stage::RefPtr<stage::render::Texture>>& getPicturesAhead() const { return m_ahead; }
    // The pictures decodeRunAhead keeps for the next run; empty otherwise.
    const std::vector<stage::RefPtr<stage::render::Texture>>& getRunPicturesAhead() const {
        return m_runAhead;
    }
    bool isCountingDown() const { return m_countingDown; }
    const std::vector<stage::Vec2>& getRemaining() const { return m_remaining; }
    const std::vector<stage::Vec2>& getFound() const { return m_found; }
    play::PictureBoard& getBoard() { return m_board; }
    // The best score when the current run began, before the run raised it.
    int getBestBefore() const { return m_bestBefore; }

private:
    // Where a touch at a window point is judged: null unless onTouch would judge it.
    std::optional<play::PictureBoard::Spot> judgedSpot(stage::Vec2 window) const;
    // A window point in the layer's own space (the layer's offset in the window taken off).
    stage::Vec2 layerTouch(stage::Vec2 window) const;
    // Draws picture ids until one has a record (at most kMaxDraws), then sets m_picId and copies its
    // positions into m_remaining; falls back to the first record, or to no positions at all.
    void drawPicture();
    // The bar's texture rectangle when full, read from the bar the first time it is needed.
    const stage::Rect& fullBarRect();
    // Shows `share` (0..1) of the time bar from its left end, with its rounded right end, tinted
    // from green (1) through yellow to red (0).
    void showTimeShare(float share);
    // Puts the count-down's images at the middle of the two pictures.
    void placeCountDown();
    // The seconds left beside the bar ("45/" draws as 45s).
    void showSeconds();
    // The lowest edge of the top bar (pause button, time bar) in the layer's space, as drawn.
    float topBarBottom() const;
    // One step of the count-down: shows `label` (hiding `previous`), animates it and, d seconds later,
    // runs `next` from an action on the layer root.
    void countDownStep(stage::scene::Sprite* previous, stage::scene::Sprite* label,
                       void (RelayLayerController::*next)());
    void countDownThree();
    void countDownTwo();
    void countDownOne();
    void countDownGo();
    void countDownEnd();
    void bindButtons();

    stage::ui::Panel* m_modelRelay = nullptr;
    int m_score = 0;
    int m_bestBefore = 0;
    stage::ui::TextAtlas* m_scoreLabel = nullptr;
    stage::ui::Panel* m_panelOver = nullptr;
    stage::scene::Sprite* m_timeBar = nullptr;
    // The bar's rounded right end, a child drawn where the bar's shown part ends.
    stage::scene::Sprite* m_barCap = nullptr;
    stage::ui::TextAtlas* m_timeNum = nullptr;
    int m_time = kFullTime;
    stage::ui::Button* m_btnPause = nullptr;
    core::GameMode m_gameType = core::GameMode::RELAY;
    stage::scene::Sprite* m_label1 = nullptr;
    stage::scene::Sprite* m_label2 = nullptr;
    stage::scene::Sprite* m_label3 = nullptr;
    stage::scene::Sprite* m_labelGo = nullptr;
    stage::scene::Sprite* m_boxTop = nullptr;
    stage::scene::Sprite* m_boxBottom = nullptr;
    play::LevelSprite* m_picTop = nullptr;
    play::LevelSprite* m_picBottom = nullptr;
    // The boxes and pictures above, with the hit test, judging, marks, effects and zoom.
    play::PictureBoard m_board;
    OverLayerController* m_overLayer = nullptr;
    PauseLayerController* m_pauseLayer = nullptr;
    LevelLayerController* m_levelLayer = nullptr;
    std::vector<stage::RefPtr<data::LevelLis>> m_levels;
    std::vector<stage::Vec2> m_remaining;
    // The record of the pair shown (held by m_levels), whose touch areas judge a touch; null when
    // none was found.
    const data::LevelLis* m_record = nullptr;
    int m_picId = 0;
    // The id drawn for the next pair when the current one was done (0: none), and its pictures,
    // decoding during the pause before it is shown.
    int m_nextPicId = 0;
    std::vector<stage::RefPtr<stage::render::Texture>> m_ahead;
    // The id and pictures of the next run's first pair (0: none), from decodeRunAhead.
    int m_runPicId = 0;
    std::vector<stage::RefPtr<stage::render::Texture>> m_runAhead;
    std::vector<stage::Vec2> m_found;
    bool m_countingDown = false;
    std::optional<stage::Rect> m_barRect;
};

} // namespace spotdiff::screens
