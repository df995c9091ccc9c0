/*
 * Drives a relay run with simulated touches and checks what the controller makes of them: which
 * difference a touch hits, how score, clock, sounds, marks and effects follow, and how the
 * count-down before play behaves. The order is fixed: a level table is loaded, the scene is built
 * from it, a run is started, and touches made by touchAt are passed to onTouch. Effects and the
 * count-down move on only when a test calls run, so a check placed straight after a touch sees the
 * moment of judging itself. The game manager, the stored user data and the texture cache are
 * reached through static calls rather than through the fixture.
 */
#include "relay/RelayLayerController.hpp"

#include "RelayFixture.hpp"
#include "data/UserData.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/TextAtlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace relaytest {
namespace {

using spotdiff::core::GameManager;
using spotdiff::data::UserData;

// Two differences close enough for one touch to reach both, and one far away.
const std::vector<Vec2> kClosePair{{0, 0}, {60, 60}, {-200, -150}};

// The table has to be in place before build, and the base SetUp has to come before both. The tests
// of this class compare getRemaining and touch positions directly with kClosePair, so a change to
// that list changes the numbers in nearly every test here.
class RelayJudge : public RelayFixture {
protected:
    void SetUp() override {
        RelayFixture::SetUp();
        useTable(tableJson(kClosePair));
        build();
    }

    // Yields null when the node is missing or is not a TextAtlas. The callers use the result
    // without a check, so renaming the node in the layout ends the test program with a crash
    // instead of a failed expectation.
    stage::ui::TextAtlas* scoreLabel() const {
        return dynamic_cast<stage::ui::TextAtlas*>(relayNode("model_relay/score"));
    }
};

// A difference is hit when both distances, across and up, are below 40. Touch (39, -39) is in
// range of (0, 0) and is found, while (-40, 0) is exactly 40 away and misses. Touch (30, 30) lies
// 30 from both (0, 0) and (60, 60), so list order decides and (0, 0) goes. Touch (90, 90) is 90
// from the first and 30 from the second, so only (60, 60) is hit.
TEST_F(RelayJudge, TheToleranceSquareIsStrictAndTheFirstListedDifferenceWins) {
    const struct {
        Vec2 touch;
        std::vector<Vec2> remaining;
    } cases[] = {
        {{0, 0}, {{60, 60}, {-200, -150}}},
        {{39, -39}, {{60, 60}, {-200, -150}}},
        {{-39, 39}, {{60, 60}, {-200, -150}}},
        {{30, 30}, {{60, 60}, {-200, -150}}}, // in range of both: the first one listed is found
        {{90, 90}, {{0, 0}, {-200, -150}}},
        {{-40, 0}, kClosePair},
        {{0, -40}, kClosePair},
        {{-160, -150}, kClosePair},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch " << c.touch.x << "," << c.touch.y);
        // Starting again for each case restores all three differences, the zero score and the full
        // clock, so no case depends on the one before it.
        startRunAndWait();
        m_relay.onTouch(touchAt(c.touch));
        EXPECT_EQ(m_relay.getRemaining(), c.remaining);
        // A find shortens the list from three to two, while a miss leaves it at three, so the size
        // alone tells which score and time to expect. From the full 90 seconds a miss leaves 88
        // and a find leaves 89.
        const bool found = c.remaining.size() < kClosePair.size();
        EXPECT_EQ(m_relay.getScore(), found ? 1 : 0);
        EXPECT_EQ(m_relay.getTime(), found ? 89 : 88);
    }
}

// Kept apart from RelayJudge because the table differs; the test loads its own table and builds
// the scene itself.
class RelayAreas : public RelayFixture {};

TEST_F(RelayAreas, ADifferenceWithATouchSizeOfItsOwnIsFoundAcrossThatArea) {
    // Every picture: a tall, narrow area (60 x 160) at the centre and a default square elsewhere.
    const std::vector<Vec2> positions{{0, 0}, {-200, -150}};
    std::vector<testsupport::LevelRecord> records;
    // All 60 records hold the same positions and the same area, so the expectations hold whichever
    // of these pictures the run shows.
    for (int id = 1; id <= 60; ++id) {
        // Sizes are matched to positions by index. Only one size is given for two positions, so
        // the second position falls back to the default square.
        records.push_back({id, id, positions, {{60.f, 160.f}}});
    }
    useTable(testsupport::tableJson(records));
    build();
    // Half of 60 x 160 is 30 and 80, and the border is outside: (29, 79) is found, (30, 0) and (0,
    // 80) are not. For the default square around (-200, -150), x = -161 is 39 away and hits, while
    // x = -160 is 40 away and misses.
    const struct {
        Vec2 touch;
        std::size_t remaining;
    } cases[] = {
        {{29, 79}, 1}, {{-29, -79}, 1}, {{30, 0}, 2}, {{0, 80}, 2}, {{-161, -150}, 1}, {{-160, -150}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch " << c.touch.x << "," << c.touch.y);
        startRunAndWait();
        m_relay.onTouch(touchAt(c.touch));
        EXPECT_EQ(m_relay.getRemaining().size(), c.remaining);
    }
}

TEST_F(RelayJudge, AFindMarksBothPicturesScoresAndGainsTime) {
    startRunAndWait();
    // Cleared after the start so that the sounds of the start and the count-down do not enter the
    // counts below.
    m_audio->clearCalls();
    // The touch goes to the bottom picture, yet the loop below expects a mark on both.
    const Vec2 touch = touchAt({-200, -150}, false);
    m_relay.onTouch(touch);

    EXPECT_EQ(m_relay.getFound(), (std::vector<Vec2>{{-200, -150}}));
    EXPECT_EQ(effectCount("find.mp3"), 1);
    EXPECT_EQ(effectCount("snd_wrong.mp3"), 0);
    for (bool top : {true, false}) {
        const auto& marks = picture(top)->getChildren();
        // The fatal form of the check ends the test here, so marks[0] is not read from an empty
        // list.
        ASSERT_EQ(marks.size(), 1u);
        auto* mark = dynamic_cast<Sprite*>(marks[0].get());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getImageName(), "pic/image_yes.png");
        // Differences are measured from the picture's centre and child nodes from its lower left
        // corner, so half the picture, 295 by 275, is added: (-200, -150) becomes (95, 125).
        EXPECT_EQ(mark->getPosition(), Vec2(-200 + 295, -150 + 275));
    }
    EXPECT_EQ(m_relay.getScore(), 1);
    EXPECT_EQ(scoreLabel()->getString(), "1");
    EXPECT_EQ(m_relay.getTime(), 89);
    const auto plus = rootSprites("pic/image_add2.png");
    ASSERT_EQ(plus.size(), 1u);
    // The time image is placed at the touched point, not on the picture like the marks.
    EXPECT_EQ(plus[0]->getPosition(), touch);
}

TEST_F(RelayJudge, StarEffectsSitWhereTheDifferenceIsDrawnAndRemoveThemselves) {
    startRunAndWait();
    const struct {
        bool top;
        Vec2 diff;
    } cases[] = {{true, {0, 0}}, {false, {-200, -150}}};
    // The second case expects exactly one star and one burst again, which holds only if those of
    // the first case have removed themselves.
    for (const auto& c : cases) {
        m_relay.onTouch(touchAt(c.diff, c.top));
        // The picture's own transform: the bottom box is taller than its picture, so a formula
        // from the box's top edge would put the stars off the difference.
        const Vec2 expected = m_relayNode->convertToNodeSpace(touchAt(c.diff, c.top));
        const auto stars = rootSprites("pic/star3.png");
        const auto bursts = rootSprites("ani_stars.png");
        ASSERT_EQ(stars.size(), 1u);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(stars[0]->getPosition(), expected);
        EXPECT_EQ(bursts[0]->getPosition(), expected);
        EXPECT_EQ(stars[0]->getLocalZOrder(), 101);
        EXPECT_EQ(bursts[0]->getLocalZOrder(), 100);
        // The star starts at scale 0, so it is invisible at the moment of the find and grows to
        // 1.2 within half a second.
        EXPECT_FLOAT_EQ(stars[0]->getScale(), 0.f);
        run(0.5);
        EXPECT_NEAR(stars[0]->getScale(), 1.2f, 1e-4);
        // Brings the total to 1.05 seconds. The lists are fetched anew afterwards because the
        // pointers in stars and bursts may no longer be valid once the sprites are gone.
        run(0.55);
        EXPECT_TRUE(rootSprites("pic/star3.png").empty());
        EXPECT_TRUE(rootSprites("ani_stars.png").empty());
    }
}

TEST_F(RelayJudge, TheBurstCutsItsSheetIntoTenEqualFramesWhateverItsWidth) {
    // A sheet whose width is not a multiple of ten: each frame is a tenth of it, fractions kept.
    auto& cache = stage::render::TextureCache::getInstance();
    const std::string path = stage::io::FileUtils::getInstance().fullPathForFilename("ani_stars.png");
    ASSERT_FALSE(path.empty());
    // A sheet already cached under this path would be used instead of the test's own, so it is
    // taken out first. The local pointer keeps the texture alive during the removal.
    if (auto packaged = cache.getTextureForKey(path)) {
        cache.removeTexture(packaged.get());
    }
    constexpr int kWidth = 1005;
    constexpr int kHeight = 4;
    auto sheet = stage::render::Texture::create(
        kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth * kHeight * 4), 255),
        "ani_stars.png", path);
    ASSERT_TRUE(sheet);
    cache.addTexture(path, sheet);

    startRunAndWait();
    m_relay.onTouch(touchAt({0, 0}));
    const auto bursts = rootSprites("ani_stars.png");
    ASSERT_EQ(bursts.size(), 1u);
    // A tenth of 1005 is 100.5. Whole-number division would give 100 and shift each later frame
    // further from its place.
    const float frame = kWidth / 10.f;
    EXPECT_FLOAT_EQ(bursts[0]->getTextureRect().size.width, frame);
    EXPECT_FLOAT_EQ(bursts[0]->getTextureRect().size.height, static_cast<float>(kHeight));
    // At 0.35 seconds the frame with index 3 shows, and its left edge is 3 * 100.5 = 301.5. A time
    // in the middle of a frame keeps small rounding in the clock from changing the result.
    run(0.35);
    EXPECT_FLOAT_EQ(bursts[0]->getTextureRect().origin.x, 3.f * frame);
    EXPECT_FLOAT_EQ(bursts[0]->getTextureRect().size.width, frame);
    // The cache outlives this test, so the made-up sheet is taken out again to keep later tests
    // from drawing with it.
    cache.removeTexture(sheet.get());
}

// The first log text says that the point has already been found, the second that the touch was
// wrong. Touch (5, 5) is 5 from the found (0, 0) but 55 from (60, 60), so it can only count as a
// repeat, which costs no time and plays no sound.
TEST_F(RelayJudge, ATouchOnAFoundDifferenceIsARepeatOnlyWhileSomethingIsLeft) {
    startRunAndWait();
    m_relay.onTouch(touchAt({0, 0}));
    m_audio->clearCalls();
    m_relay.onTouch(touchAt({5, 5}, false));
    EXPECT_EQ(m_log.count("已经找出该点了"), 1);
    EXPECT_EQ(m_relay.getTime(), 89);
    EXPECT_EQ(m_relay.getScore(), 1);
    EXPECT_TRUE(m_audio->calls().empty());

    m_relay.onTouch(touchAt({60, 60}));
    m_relay.onTouch(touchAt({-200, -150}));
    ASSERT_TRUE(m_relay.getRemaining().empty());
    // No time has run since the last find, so the list is still empty and the same spot now counts
    // as wrong: 89 - 2 = 87.
    m_relay.onTouch(touchAt({0, 0}));
    EXPECT_EQ(m_log.count("已经找出该点了"), 1);
    EXPECT_EQ(m_log.count("点错了"), 1);
    EXPECT_EQ(m_relay.getTime(), 87);
}

TEST_F(RelayJudge, AWrongTouchCostsTwoSecondsWithTheWrongSound) {
    startRunAndWait();
    m_audio->clearCalls();
    // On the picture, but 140 from the nearest difference on each axis, so it is judged and not
    // ignored.
    const Vec2 touch = touchAt({200, 200});
    m_relay.onTouch(touch);
    EXPECT_EQ(m_relay.getTime(), 88);
    EXPECT_EQ(effectCount("snd_wrong.mp3"), 1);
    EXPECT_EQ(m_log.count("点错了"), 1);
    const auto minus = rootSprites("pic/image_cut1.png");
    ASSERT_EQ(minus.size(), 1u);
    EXPECT_EQ(minus[0]->getPosition(), touch);
}

TEST_F(RelayJudge, TheRisingTimeImageStaysBelowThePauseButton) {
    startRunAndWait();
    // The lower edge of the pause button is the limit. It is read from the built scene, so the
    // check follows the layout.
    const float pauseBottom = relayNode("btn_pause")->getWorldBoundingBox().minY();
    // A miss low on the picture rises its full 100 points; one at the picture's top edge would rise
    // into the top bar, so it stops below it.
    for (const Vec2 p : {Vec2{-200, -200}, Vec2{-200, 270}}) {
        SCOPED_TRACE(p.y);
        // Both points are misses. The lower one is 50 below the difference at (-200, -150),
        // outside its range of 40; the upper one is 5 below the picture's top edge at 275.
        m_relay.onTouch(touchAt(p));
        const auto minus = rootSprites("pic/image_cut1.png");
        ASSERT_FALSE(minus.empty());
        Sprite* image = minus.back();
        const float start = image->getPositionY();
        run(1.0);
        EXPECT_LE(image->getWorldBoundingBox().maxY(), pauseBottom + 0.5f);
        // Only the low image has room for the whole rise, so only there is the distance of 100
        // checked.
        if (p.y < 0) {
            EXPECT_NEAR(image->getPositionY(), start + 100.f, 0.5f);
        }
        run(0.5);
    }
}

TEST_F(RelayJudge, TouchesOutsideThePicturesOrOutsidePlayAreIgnored) {
    startRunAndWait();
    Node* top = relayNode("box_top");
    Node* bottom = relayNode("box_bottom");
    // With y growing upwards this is the lower edge of the top box, whose position is its centre.
    // The bottom box is positioned by its upper edge, so gapY is halfway between the two boxes.
    const float topEdge = top->getPositionY() - top->getContentSize().height / 2;
    const float gapY = (topEdge + bottom->getPositionY()) / 2;
    const float x = top->getPositionX();
    m_audio->clearCalls();
    // In turn: between the boxes, above the top box, left of it, and one unit below the bottom
    // box.
    for (Vec2 touch : {Vec2{x, gapY}, Vec2{x, 1300}, Vec2{5, top->getPositionY()},
                       Vec2{x, bottom->getPositionY() - bottom->getContentSize().height - 1}}) {
        m_relay.onTouch(touch);
    }
    // Worked out while the pictures are still on show, so that the same point can be used after
    // exit and after backHome.
    const Vec2 onPicture = touchAt({0, 0});
    m_relay.exit();
    m_relay.onTouch(onPicture);
    m_relay.enter();
    m_relay.onTouch({x, gapY});
    // Still the full 90: a judged miss would have cost two seconds, and a judged find would have
    // left 89.
    EXPECT_EQ(m_relay.getTime(), 90);

    GameManager::getInstance()->backHome();
    m_relay.onTouch(onPicture);
    EXPECT_EQ(m_relay.getTime(), 90);
    EXPECT_EQ(m_relay.getScore(), 0);
    EXPECT_TRUE(m_audio->calls().empty());
    EXPECT_EQ(m_log.count("点错了"), 0);
}

TEST_F(RelayJudge, ATouchDuringTheCountDownIsJudged) {
    startRun();
    run(1.0);
    ASSERT_TRUE(m_relay.isCountingDown());
    // The game counts as paused during the count-down and touches are judged all the same, so a
    // pause check in onTouch would break this.
    ASSERT_TRUE(GameManager::getInstance()->isPaused());
    m_relay.onTouch(touchAt({0, 0}));
    EXPECT_EQ(m_relay.getScore(), 1);
    m_relay.onTouch(touchAt({200, 200}));
    EXPECT_EQ(m_log.count("点错了"), 1);
}

// The stored best ends as the larger of the old best and the score: with 2 stored, one or two
// finds leave 2 and the third makes it 3.
TEST_F(RelayJudge, TheBestScoreFollowsTheScoreUpAndTheLabelPulses) {
    const struct {
        int storedBest;
        int finds;
        int bestAfter;
    } cases[] = {{0, 1, 1}, {2, 1, 2}, {2, 2, 2}, {2, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.storedBest << ", finds " << c.finds);
        UserData::setBestScore(c.storedBest);
        startRunAndWait();
        for (int i = 0; i < c.finds; ++i) {
            m_relay.onTouch(touchAt(kClosePair[i]));
            // Checked before any time runs, so the best has to be stored within the touch and not
            // at the end of the run.
            EXPECT_GE(UserData::getBestScore(), m_relay.getScore());
            run(1.05);
        }
        EXPECT_EQ(UserData::getBestScore(), c.bestAfter);
        EXPECT_EQ(scoreLabel()->getString(), std::to_string(c.finds));
    }
    startRunAndWait();
    m_relay.onTouch(touchAt({0, 0}));
    // The pulse is caught early, while the label is enlarged; 0.35 seconds after the find it has
    // to be back at exactly 1.
    run(0.05);
    EXPECT_GT(scoreLabel()->getScale(), 1.f);
    run(0.3);
    EXPECT_FLOAT_EQ(scoreLabel()->getScale(), 1.f);
}

// Two differences far apart, so no touch reaches both and two finds complete a pair.
class RelayCountDown : public RelayFixture {
protected:
    void SetUp() override {
        RelayFixture::SetUp();
        useTable(tableJson({{-150, 100}, {150, -100}}));
        build();
    }
    // at() throws when no sprite shows this frame, so a missing label fails the test instead of
    // reading past the list.
    Sprite* label(const char* frame) const { return rootSprites(frame).at(0); }
    // Joins the names of all visible labels. Two labels shown at once give a longer text that
    // equals no single expected name, so the comparison also proves that the others are hidden.
    std::string shownLabels() const {
        std::string shown;
        for (const char* frame : {"pic/3.png", "pic/2.png", "pic/1.png", "pic/GO.png"}) {
            shown += label(frame)->isVisible() ? frame : "";
        }
        return shown;
    }
};

TEST_F(RelayCountDown, ThreeTwoOneGoInTwoSecondsWithPlayPausedUntilTheEnd) {
    m_audio->clearCalls();
    startRun();
    EXPECT_EQ(effectCount("snd_go.mp3"), 1);
    const struct {
        double at;
        // The times are the middles of four half-second slots, so a small timing error cannot move
        // a check into the neighbouring slot.
        const char* shown;
    } steps[] = {{0.25, "pic/3.png"}, {0.75, "pic/2.png"}, {1.25, "pic/1.png"}, {1.75, "pic/GO.png"}};
    double now = 0;
    for (const auto& step : steps) {
        // run takes a duration, not a point in time, so the difference to the step before is
        // passed: 0.25 first, then 0.5 each.
        run(step.at - now);
        now = step.at;
        EXPECT_EQ(shownLabels(), step.shown) << step.at;
        EXPECT_TRUE(m_relay.isCountingDown()) << step.at;
        EXPECT_TRUE(GameManager::getInstance()->isPaused()) << step.at;
        Sprite* shown = label(step.shown);
        EXPECT_LT(shown->getOpacity(), 255) << step.at;
        EXPECT_GT(shown->getScale(), 1.f) << step.at;
    }
    // Reaches 2.05 seconds, just past the end of the count-down.
    run(0.3);
    EXPECT_EQ(shownLabels(), "");
    EXPECT_FALSE(m_relay.isCountingDown());
    EXPECT_TRUE(GameManager::getInstance()->isStarted());
    EXPECT_FALSE(GameManager::getInstance()->isPaused());
    // The labels shrink and fade while shown, so they have to be reset for the next count-down to
    // start from full size and opacity.
    for (const char* frame : {"pic/3.png", "pic/2.png", "pic/1.png", "pic/GO.png"}) {
        EXPECT_FLOAT_EQ(label(frame)->getScale(), 1.f);
        EXPECT_EQ(label(frame)->getOpacity(), 255);
    }
    EXPECT_EQ(effectCount("snd_go.mp3"), 1);
}

TEST_F(RelayCountDown, ARestartMidCountDownBeginsAgainFromThree) {
    startRun();
    run(1.3);
    ASSERT_EQ(shownLabels(), "pic/1.png");
    startRun();
    run(0.25);
    EXPECT_EQ(shownLabels(), "pic/3.png");
    // 1.85 seconds after the restart the count-down still runs. Had the first one gone on, it
    // would have ended 0.7 seconds after the restart.
    run(1.6);
    EXPECT_TRUE(m_relay.isCountingDown());
    run(0.3);
    EXPECT_FALSE(m_relay.isCountingDown());
}

TEST_F(RelayCountDown, ItsEndCancelsAPendingNextPair) {
    startRun();
    // Half a second of the count-down is left, so its end falls between the press and the check
    // after the next wait.
    run(1.5);
    m_log.clear();
    click(relayNode("model_relay/btn_pass"));
    EXPECT_EQ(m_log.count("next"), 1);
    run(2.0);
    // Whole log lines are compared, so only a line of exactly 25 asterisks would count.
    EXPECT_EQ(std::count(m_log.lines().begin(), m_log.lines().end(), std::string(25, '*')), 0);

    // A pair completed in the last second stays, and every touch on it is wrong until a pass.
    startRun();
    run(1.5);
    m_relay.onTouch(touchAt({-150, 100}));
    m_relay.onTouch(touchAt({150, -100}));
    ASSERT_TRUE(m_relay.getRemaining().empty());
    run(2.0);
    EXPECT_TRUE(m_relay.getRemaining().empty());
    // Both marks are still there, so the completed pair was not replaced.
    EXPECT_EQ(picture(true)->getChildrenCount(), 2u);
    const int before = m_relay.getTime();
    m_relay.onTouch(touchAt({-150, 100}));
    EXPECT_EQ(m_relay.getTime(), before - 2);
    click(relayNode("model_relay/btn_pass"));
    run(1.05);
    // A pass after the count-down does bring a new pair, with both differences open and no marks.
    EXPECT_EQ(m_relay.getRemaining().size(), 2u);
    EXPECT_TRUE(picture(true)->getChildren().empty());
}

} // namespace
} // namespace relaytest
