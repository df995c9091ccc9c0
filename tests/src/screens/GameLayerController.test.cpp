/*
 * Plays the level mode through its controller: a level is entered in one of three modes, touches
 * are judged against its differences, and finds flow into marks, stored progress, flying stars and
 * at last the result panel. A find is stored at once, but its star lights only when the flight
 * ends, so tests call settle before they look at lit stars or the panel. The stored star number
 * and the two coordinate lists have to agree, and most restore and disk tests turn on that.
 * Further tests cover tips, the pause and video panels, layouts with absent nodes, full disks, a
 * second copy of the game and a killed process.
 */
#include "screens/GameLayerController.hpp"

#include "LevelModeFixture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "play/GameStars.hpp"
#include "support/FaultVfs.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace leveltest {
namespace {

using spotdiff::core::GameManager;
using spotdiff::data::GameData;
using spotdiff::play::GameStars;

// Gives this suite its own name; the store tests at the end derive from it and reuse its set-up.
class GameLayerTest : public LevelModeFixture {};

constexpr float kWinHeight = 1334.f;
// Half the picture's size, added to turn a position measured from the centre into one measured
// from the lower left corner.
constexpr Vec2 kPictureCentre{295.f, 275.f};

TEST_F(GameLayerTest, ToleranceIsASquareOfFortyUnitsOnEitherPicture) {
    build();
    struct Case {
        Vec2 offset;
        bool top;
        bool find;
    };
    // The offsets lie just inside and exactly on the limit. With (-40, 39) one axis is in range
    // and the other is not, which is still a miss.
    const Case cases[] = {
        {{39.f, 39.f}, true, true}, {{-39.f, -39.f}, false, true}, {{39.f, -39.f}, false, true},
        {{40.f, 0.f}, true, false}, {{0.f, -40.f}, false, false},  {{-40.f, 39.f}, true, false},
    };
    const Vec2 q = kFour[1];
    for (const Case& c : cases) {
        // REPLAY clears the stored progress, so the find of one case does not turn the next case
        // into a repeat.
        play(1, GameMode::REPLAY);
        m_log.clear();
        m_audio->clearCalls();
        game().onTouch(touchAt(q + c.offset, c.top));
        EXPECT_EQ(game().getFound().size(), c.find ? 1u : 0u) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(effectCount("find.mp3"), c.find ? 1 : 0);
        EXPECT_EQ(effectCount("snd_wrong.mp3"), c.find ? 0 : 1);
        EXPECT_EQ(m_log.count("点错了"), c.find ? 0 : 1);
        // A miss leaves a brief cross on the picture touched, a shape unlike the ring of a find.
        Node* touched = c.top ? static_cast<Node*>(game().getPicTop()) : game().getPicBottom();
        Node* other = c.top ? static_cast<Node*>(game().getPicBottom()) : game().getPicTop();
        EXPECT_EQ(spritesShowing(touched, "pic/image_no.png").size(), c.find ? 0u : 1u);
        EXPECT_TRUE(spritesShowing(other, "pic/image_no.png").empty());
        run(0.5);
        EXPECT_TRUE(spritesShowing(touched, "pic/image_no.png").empty()) << "gone within half a second";
    }
}

TEST_F(GameLayerTest, ADifferenceWithATouchSizeOfItsOwnIsFoundAcrossThatArea) {
    // The first difference has a wide, low area (200 x 60); the second keeps the default square.
    const Vec2 wide{-100.f, 100.f};
    const Vec2 plain{150.f, -100.f};
    // Sizes are matched by index, and only the first position gets one here.
    useTable(tableJson({{1, 1, {wide, plain}, {{200.f, 60.f}}}}));
    build();
    // Half of 200 x 60 is 100 and 30, with the border outside: (99, 29) hits, (100, 0) and (0, 30)
    // miss. Sixty to the side of the plain difference would be inside the wide area but is beyond
    // the default 40.
    const struct {
        Vec2 touch;
        bool top;
        std::vector<Vec2> found;
    } cases[] = {
        {wide + Vec2{99.f, 29.f}, true, {wide}},    {wide + Vec2{-99.f, -29.f}, false, {wide}},
        {wide + Vec2{100.f, 0.f}, true, {}},        {wide + Vec2{0.f, 30.f}, false, {}},
        {plain + Vec2{39.f, 39.f}, true, {plain}},  {plain + Vec2{60.f, 0.f}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "touch " << c.touch.x << "," << c.touch.y);
        play(1, GameMode::REPLAY);
        game().onTouch(touchAt(c.touch, c.top));
        EXPECT_EQ(game().getFound(), c.found);
    }
}

TEST_F(GameLayerTest, AFindMarksBothPicturesStoresProgressAndFliesAStar) {
    build();
    play(1);
    // The touch is slightly off the difference, so the checks below show that the table's position
    // is recorded and marked, not the touched point.
    game().onTouch(touchAt(kFour[1] + Vec2{5.f, -5.f}, false));

    ASSERT_EQ(game().getFound().size(), 1u);
    EXPECT_EQ(game().getFound()[0], kFour[1]);
    EXPECT_EQ(game().getRemaining().size(), 3u);
    for (bool top : {true, false}) {
        const auto shown = marks(top);
        ASSERT_EQ(shown.size(), 1u);
        // For this difference at (120, 150) the mark sits at (415, 425) in each picture.
        EXPECT_EQ(shown[0]->getPosition(), kFour[1] + kPictureCentre);
    }
    // Progress is already stored here while no star is lit yet, so leaving during the flight costs
    // nothing.
    EXPECT_EQ(UserData::getStarNum(1), 1);
    EXPECT_EQ(storedList("user_pos_found_x_1"), (std::vector<std::string>{"120.0000000"}));
    EXPECT_EQ(storedList("user_pos_found_y_1"), (std::vector<std::string>{"150.0000000"}));
    // The number in the log is the index of the star, counted from 0.
    EXPECT_EQ(m_log.count("stars-->0"), 1);
    EXPECT_EQ(litStars(), 0);
    EXPECT_EQ(spritesShowing(m_gameNode.get(), "pic/star3.png").size(), 1u);

    settle();
    EXPECT_EQ(litStars(), 1);
    EXPECT_EQ(effectCount("snd_addstar.mp3"), 1);
    EXPECT_TRUE(spritesShowing(m_gameNode.get(), "pic/star3.png").empty());
    EXPECT_FALSE(resultPanelShown());
}

TEST_F(GameLayerTest, TouchingAFoundDifferenceAgainOnlyLogs) {
    build();
    play(1);
    game().onTouch(touchAt(kFour[0]));
    // Lets the first star land, so that its sound is not counted against the second touch.
    settle();
    m_log.clear();
    m_audio->clearCalls();

    game().onTouch(touchAt(kFour[0] + Vec2{-20.f, 10.f}, false));
    EXPECT_EQ(m_log.count("已经找出该点了"), 1);
    EXPECT_TRUE(m_audio->namesOf(Op::PlayEffect).empty());
    EXPECT_EQ(game().getFound().size(), 1u);
    EXPECT_EQ(marks(true).size(), 1u);
    EXPECT_EQ(UserData::getStarNum(1), 1);
}

TEST_F(GameLayerTest, ATouchInRangeOfTwoDifferencesFindsTheFirstListed) {
    // The same two positions in both orders: the touch at x = 30 is 30 from each, so only the
    // order can decide.
    const std::vector<std::vector<Vec2>> orders = {{{0.f, 0.f}, {60.f, 0.f}}, {{60.f, 0.f}, {0.f, 0.f}}};
    for (const auto& positions : orders) {
        useTable(tableJson({{1, 5, positions}}));
        build();
        play(1, GameMode::REPLAY);
        game().onTouch(touchAt({30.f, 0.f}));
        ASSERT_EQ(game().getFound().size(), 1u);
        EXPECT_EQ(game().getFound()[0], positions[0]);
        // The next round needs a different table, so the scene is torn down before it is loaded.
        relaunch();
    }
}

TEST_F(GameLayerTest, TheLastStarOpensTheResultPanelAndLaterTouchesMiss) {
    build();
    play(1);
    for (const Vec2& q : kFour) {
        game().onTouch(touchAt(q));
    }
    // All four differences are found, but the stars are still on their way, and the panel waits
    // for the last one.
    EXPECT_FALSE(resultPanelShown());
    settle();

    EXPECT_EQ(litStars(), 4);
    ASSERT_TRUE(resultPanelShown());
    EXPECT_EQ(effectCount("snd_levelup.mp3"), 1);
    auto* number = dynamic_cast<stage::ui::TextAtlas*>(gameNode("panel_over/bg_over/level_num"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "1");
    Node* bgOver = gameNode("panel_over/bg_over");
    // The row of stars on the panel carries tag 103, which the replay test uses as well to count
    // rows.
    auto* row = dynamic_cast<GameStars*>(bgOver->getChildByTag(103));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(spritesShowing(row, "pic/star.png").size(), 4u);
    EXPECT_TRUE(spritesShowing(row, "pic/star2.png").empty());
    // The offset is half the span of four stars that stand 38 apart: 1.5 * 38 = 57.
    EXPECT_FLOAT_EQ(row->getPositionX(), bgOver->getContentSize().width * 0.5f - 57.f);
    EXPECT_FLOAT_EQ(row->getPositionY(), bgOver->getContentSize().height * 0.37f);

    m_log.clear();
    m_audio->clearCalls();
    for (const Vec2& q : kFour) {
        game().onTouch(touchAt(q));
    }
    // With no difference left, a touch on a found one counts as wrong and not as a repeat. The
    // stored star number must not change by it.
    EXPECT_EQ(m_log.count("点错了"), 4);
    EXPECT_EQ(m_log.count("已经找出该点了"), 0);
    EXPECT_EQ(effectCount("snd_wrong.mp3"), 4);
    EXPECT_EQ(UserData::getStarNum(1), 4);
}

TEST_F(GameLayerTest, ReplayFromTheResultPanelStartsAfreshAndKeepsOneRow) {
    build();
    // The first round enters the level in the usual way, the second through the replay button of
    // the panel, so the panel opens twice in one scene.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            play(1);
        } else {
            click(gameNode("panel_over/bg_over/btn_replay"));
            EXPECT_EQ(game().getGameType(), GameMode::REPLAY);
            // The closed panel is parked at 2 * 1334 = 2668, far to the right of the 750 wide
            // screen.
            EXPECT_FLOAT_EQ(gameNode("panel_over")->getPositionX(), 2.f * kWinHeight);
            EXPECT_EQ(UserData::getStarNum(1), 0);
            EXPECT_TRUE(storedList("user_pos_found_x_1").empty());
            EXPECT_TRUE(storedList("user_pos_found_y_1").empty());
            EXPECT_TRUE(marks(true).empty());
            EXPECT_EQ(litStars(), 0);
            EXPECT_EQ(game().getRemaining().size(), 4u);
        }
        for (const Vec2& q : kFour) {
            game().onTouch(touchAt(q));
        }
        settle();
        ASSERT_TRUE(resultPanelShown());
    }
    int rows = 0;
    // A second opening that added a row without taking out the first would give a count of two.
    for (const auto& child : gameNode("panel_over/bg_over")->getChildren()) {
        rows += child->getTag() == 103 ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);
}

TEST_F(GameLayerTest, LeavingAfterThreeFindsAndComingBackRestoresThem) {
    build();
    play(1);
    for (int i = 0; i < 3; ++i) {
        game().onTouch(touchAt(kFour[i]));
    }
    settle();
    click(gameNode("model_level/btn_back"));
    EXPECT_FALSE(game().isShown());
    EXPECT_TRUE(level().isShown());
    // Going back pauses the game, which keeps play from running on behind the level screen.
    EXPECT_TRUE(GameManager::getInstance()->isPaused());

    play(1);
    EXPECT_EQ(marks(true).size(), 3u);
    EXPECT_EQ(marks(false).size(), 3u);
    EXPECT_EQ(litStars(), 3);
    // The finds are restored in such a way that only the fourth difference is still open.
    EXPECT_EQ(game().getRemaining(), (std::vector<Vec2>{kFour[3]}));
    m_log.clear();
    game().onTouch(touchAt(kFour[2]));
    // A restored find has to behave like a fresh one, so touching it is a repeat.
    EXPECT_EQ(m_log.count("已经找出该点了"), 1);
    EXPECT_EQ(UserData::getStarNum(1), 3);
}

TEST_F(GameLayerTest, RestoreUsesOnlyPairsBothListsHoldAndMatchingPositions) {
    struct Case {
        const char* name;
        std::string xs;
        std::string ys;
        int storedStars;
        std::size_t restored;
    };
    // Coordinates are paired by index up to the shorter list: three x and two y values give two
    // pairs. A pair is kept only if it equals a position of the level, so (55, 55) is dropped, and
    // a pair stored twice counts once.
    const Case cases[] = {
        {"x list one longer", "-150|120|-100", "120|150", 3, 2},
        {"y list one longer", "-150", "120|150", 2, 1},
        {"a position the table no longer has", "-150|55", "120|55", 2, 1},
        {"a star number above the difference count", "-150|120", "120|150", 9, 2},
        {"the same position twice", "-150|-150", "120|120", 2, 1},
        {"garbage", "abc||", "x|", 1, 0},
    };
    for (const Case& c : cases) {
        build();
        // Written between build and play because play is what reads the stored progress.
        storeFound(1, c.xs, c.ys);
        UserData::setStarNum(1, c.storedStars);
        play(1);
        EXPECT_EQ(game().getFound().size(), c.restored) << c.name;
        EXPECT_EQ(marks(true).size(), c.restored) << c.name;
        EXPECT_EQ(game().getRemaining().size(), 4u - c.restored) << c.name;
        // The star number is corrected to the restored count: a stored 9 with two usable pairs
        // becomes 2.
        EXPECT_EQ(UserData::getStarNum(1), static_cast<int>(c.restored)) << c.name;
        EXPECT_EQ(litStars(), static_cast<int>(c.restored)) << c.name;

        // The next find stores lists that are aligned again and hold only real finds.
        game().onTouch(touchAt(game().getRemaining().front()));
        const auto xs = storedList("user_pos_found_x_1");
        const auto ys = storedList("user_pos_found_y_1");
        // The new find is added to the restored ones only. For the lists of three x and two y
        // values that gives three of each.
        EXPECT_EQ(xs.size(), c.restored + 1) << c.name;
        EXPECT_EQ(ys.size(), xs.size()) << c.name;
        EXPECT_EQ(UserData::getStarNum(1), static_cast<int>(c.restored) + 1) << c.name;
        settle();
        // At most two are restored and one is found, so three of four is the highest count and the
        // level is never solved here.
        EXPECT_FALSE(resultPanelShown()) << c.name;
        relaunch();
    }
}

TEST_F(GameLayerTest, FindingTheRestAfterAStaleStarNumberStillSolvesTheLevel) {
    build();
    storeFound(1, "-150", "120");
    // The number 7 exceeds the four differences. If it were used as the starting count, the three
    // finds below would not end at four.
    UserData::setStarNum(1, 7);
    play(1);
    for (std::size_t i = 1; i < kFour.size(); ++i) {
        game().onTouch(touchAt(kFour[i]));
    }
    settle();
    EXPECT_EQ(UserData::getStarNum(1), 4);
    EXPECT_TRUE(resultPanelShown());
}

TEST_F(GameLayerTest, ReviewShowsEveryMarkAndJudgesNothing) {
    build();
    storeFound(1, "-150|120|-100|150", "120|150|-140|-100");
    UserData::setStarNum(1, 4);
    // Started from an earlier visit: review itself does not start the game.
    GameManager::getInstance()->start();
    // The last argument leaves out the start, so the earlier start of the manager is what makes
    // the game count as running.
    play(1, GameMode::REVIEW, false);

    EXPECT_EQ(marks(true).size(), 4u);
    EXPECT_EQ(marks(false).size(), 4u);
    // All marks are shown, yet all four differences are still listed as remaining: review draws
    // the marks without recording any finds.
    EXPECT_EQ(game().getRemaining().size(), 4u);
    EXPECT_EQ(litStars(), 4);
    EXPECT_FALSE(gameNode("model_level/btn_show")->isVisible());
    EXPECT_FALSE(gameNode("model_level/image_tip")->isVisible());
    EXPECT_TRUE(gameNode("model_level")->isVisible());

    m_log.clear();
    m_audio->clearCalls();
    game().onTouch(touchAt(kFour[0]));
    game().onTouch(touchAt({0.f, 0.f}, false));
    // More than the 90 ticks a free tip takes, so a count-down that ran in review would show
    // itself by its sound or log.
    for (int i = 0; i < 100; ++i) {
        game().onUpdateFreeTip(1.f);
    }
    settle();
    // Neither the touch on a difference nor the one on an empty spot was judged, as each would
    // have logged a line.
    EXPECT_TRUE(m_log.lines().empty());
    EXPECT_TRUE(m_audio->namesOf(Op::PlayEffect).empty());
    EXPECT_EQ(UserData::getStarNum(1), 4);
    EXPECT_EQ(storedList("user_pos_found_x_1").size(), 4u);
    EXPECT_EQ(marks(true).size(), 4u);
    EXPECT_FALSE(resultPanelShown());
}

TEST_F(GameLayerTest, ReplayEntryEmptiesTheStoredProgress) {
    build();
    storeFound(1, "-150|120", "120|150");
    UserData::setStarNum(1, 2);
    play(1, GameMode::REPLAY);
    EXPECT_TRUE(marks(true).empty());
    EXPECT_EQ(game().getRemaining().size(), 4u);
    EXPECT_EQ(UserData::getStarNum(1), 0);
    // The fallback "absent" would come back for a key that does not exist, so this proves that the
    // lists are stored as empty texts and not merely removed.
    EXPECT_EQ(stage::io::UserDefault::getInstance().getStringForKey("user_pos_found_x_1", "absent"), "");
    EXPECT_EQ(stage::io::UserDefault::getInstance().getStringForKey("user_pos_found_y_1", "absent"), "");
}

TEST_F(GameLayerTest, TouchesOutsideThePlayAreWhileNotPlayingAreIgnored) {
    build();
    // Entered but not started.
    play(1, GameMode::LEVEL, false);
    // On a difference and with the screen entered, but the manager has not been started, so
    // nothing is judged.
    game().onTouch(touchAt(kFour[0]));
    EXPECT_TRUE(game().getFound().empty());

    GameManager::getInstance()->start();
    const stage::Rect top = gameNode("box_top")->getWorldBoundingBox();
    const stage::Rect bottom = gameNode("box_bottom")->getWorldBoundingBox();
    // One unit beyond the left and upper edges of the top box, then one unit beyond the lower and
    // right edges of the bottom box.
    const Vec2 outside[] = {{top.minX() - 1.f, top.minY() + 100.f},
                            {375.f, top.maxY() + 1.f},
                            {375.f, bottom.minY() - 1.f},
                            {bottom.maxX() + 1.f, bottom.maxY() - 1.f}};
    m_log.clear();
    for (const Vec2& at : outside) {
        EXPECT_FALSE(game().isTouchInPic(at));
        game().onTouch(at);
    }
    EXPECT_TRUE(m_log.lines().empty());
    // The point just inside proves that the refusals above come from the edges and not from a box
    // that accepts nothing.
    EXPECT_TRUE(game().isTouchInPic({top.minX() + 1.f, top.minY() + 100.f}));

    // Exited, e.g. during relay play over the same area.
    game().exit();
    // The manager still counts as started here, so it is the exit that stops the judging.
    game().onTouch(touchAt(kFour[0]));
    EXPECT_TRUE(game().getFound().empty());
}

TEST_F(GameLayerTest, StarBarIsCentredAboveThePictures) {
    // The first star stands left of the centre by half the span: eight stars have seven gaps of
    // 38, so 375 - 133 = 242. The third argument moves the bar further left: 500 - 57 - 135 = 308.
    EXPECT_FLOAT_EQ(GameLayerController::starBarX(750.f, 8, 0.f), 375.f - 3.5f * 38.f);
    EXPECT_FLOAT_EQ(GameLayerController::starBarX(750.f, 7, 0.f), 375.f - 3.f * 38.f);
    EXPECT_FLOAT_EQ(GameLayerController::starBarX(1000.f, 4, 135.f), 500.f - 57.f - 135.f);

    build();
    play(1);
    ASSERT_NE(game().getStars(), nullptr);
    EXPECT_FLOAT_EQ(game().getStars()->getPositionX(), GameLayerController::starBarX(750.f, 4, 0.f));
    EXPECT_FLOAT_EQ(game().getStars()->getPositionY(), kWinHeight - 40.f);
    // On its plate, which is centred too.
    EXPECT_FLOAT_EQ(gameNode("star_plate")->getPositionX(), 375.f);
    // One bar per build, not one per visit.
    play(2);
    play(3);
    int bars = 0;
    for (const auto& child : m_gameNode->getChildren()) {
        // The cast gives null for children of other types, so only star bars are counted.
        bars += dynamic_cast<GameStars*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(bars, 1);
}

TEST_F(GameLayerTest, AStarStillFlyingWhenTheLevelChangesLightsNothingThere) {
    build();
    play(1);
    game().onTouch(touchAt(kFour[0]));
    // The star of level 1 is still in the air when level 2 is entered. Its landing must not light
    // a star in the new bar, while the find itself stays stored for level 1.
    play(2);
    settle();
    EXPECT_EQ(UserData::getStarNum(1), 1);
    EXPECT_EQ(litStars(), 0);
    EXPECT_EQ(UserData::getStarNum(2), 0);
}

TEST_F(GameLayerTest, NextOnTheLastLevelBuildsTheFirstAndPacesInterstitials) {
    build();
    // A fatal check inside the lambda leaves only the lambda; the test goes on after it. Such
    // checks also need a function without a return value.
    auto solve = [&] {
        for (const Vec2& q : kFour) {
            game().onTouch(touchAt(q));
        }
        settle();
        ASSERT_TRUE(resultPanelShown());
    };
    // Level 60 is the last one, so its next button has to lead back to level 1.
    play(60);
    solve();
    click(gameNode("panel_over/bg_over/btn_next"));
    EXPECT_EQ(GameData::getInstance()->getLevel(), 1);
    EXPECT_EQ(game().getPicId(), 1);
    EXPECT_EQ(game().getGameType(), GameMode::LEVEL);
    // The panel has to be beyond the right edge of the 750 wide screen before the next level can
    // be touched.
    EXPECT_GT(gameNode("panel_over")->getPositionX(), 750.f);
    EXPECT_EQ(m_host.interstitials, 1);
    EXPECT_EQ(m_log.count("adtime-->"), 1);

    // Within 40 s of that request: none; 41 s after it: one more.
    solve();
    click(gameNode("panel_over/bg_over/btn_next"));
    EXPECT_EQ(GameData::getInstance()->getLevel(), 2);
    EXPECT_EQ(m_host.interstitials, 1);
    solve();
    // The clock belongs to the fixture, so the pause between two interstitials is tested without
    // waiting.
    m_clock.advance(41.0);
    click(gameNode("panel_over/bg_over/btn_next"));
    EXPECT_EQ(m_host.interstitials, 2);
}

TEST_F(GameLayerTest, EnteringALevelDropsThePairOfTheLevelBefore) {
    build();
    auto& cache = stage::render::TextureCache::getInstance();
    play(1);
    // Taken with one pair loaded, as the reference for the later counts.
    const std::size_t withOnePair = cache.getTextureCount();
    int before = 1;
    // Level 2 comes twice to show that a dropped pair can be loaded again.
    for (int level : {2, 3, 2}) {
        play(level);
        const std::string shown = "1-" + std::to_string(level);
        const std::string gone = "1-" + std::to_string(before);
        EXPECT_TRUE(cache.getTextureForKey(shown + ".jpg") && cache.getTextureForKey(shown + "a.jpg"))
            << level;
        EXPECT_FALSE(cache.getTextureForKey(gone + ".jpg") || cache.getTextureForKey(gone + "a.jpg"))
            << level;
        // The names above cover only the expected pictures; an unchanged total shows that no other
        // texture is left behind either.
        EXPECT_EQ(cache.getTextureCount(), withOnePair) << level;
        before = level;
    }
}

TEST_F(GameLayerTest, PauseButtonOpensThePausePanelAsLevelInEveryMode) {
    build();
    for (GameMode mode : {GameMode::LEVEL, GameMode::REPLAY}) {
        play(1, mode);
        click(gameNode("btn_pause"));
        EXPECT_TRUE(pause().isShown());
        EXPECT_TRUE(GameManager::getInstance()->isPaused());
        // Closed again so that the next mode starts from the open game.
        pause().exit();
    }
}

TEST_F(GameLayerTest, ALevelWithoutARecordBuildsEmptyAndStaysPlayable) {
    useTable(tableJson({{1, 1, kFour}, {3, 3, kFour}}));
    build();
    play(2);
    // Zero differences and zero finds are equal, so a plain comparison of the two would call the
    // level solved. The last check of the panel guards against that.
    EXPECT_EQ(game().getDiffCount(), 0);
    EXPECT_EQ(game().getPicTop()->getTexture(), nullptr);
    game().onTouch(pictureCentre(true));
    // The touch is on a picture without a texture and is still judged, as a miss.
    EXPECT_EQ(m_log.count("点错了"), 1);
    game().setFreeTip();
    click(gameNode("model_level/btn_show"));
    EXPECT_EQ(m_log.count("Use Tip"), 1);
    // Nothing to reveal: the free tip is kept.
    EXPECT_EQ(game().getFreeTipTime(), 0);
    settle();
    EXPECT_FALSE(resultPanelShown());

    // A level with a record has to load normally after the empty one.
    play(3);
    EXPECT_EQ(game().getDiffCount(), 4);
    EXPECT_NE(game().getPicTop()->getTexture(), nullptr);
}

// There are no expectations in the loop; the test passes when each call returns. The first layout
// has only the root, the second one picture box, an empty result panel and the tip button.
TEST_F(GameLayerTest, MissingLayoutNodesNeverCrash) {
    const std::string layouts[] = {
        R"({"format":"stage-layout","version":1,"root":{"kind":"node","name":"GameLayer","size":[750,1334]}})",
        R"({"format":"stage-layout","version":1,"root":{"kind":"node","name":"GameLayer","size":[750,1334],
            "children":[{"kind":"sprite","name":"box_top","image":"ui/box_frame.png","pos":[375,861]},
                        {"kind":"panel","name":"panel_over","size":[100,100]},
                        {"kind":"panel","name":"model_level","size":[750,1334],
                         "children":[{"kind":"button","name":"btn_show","normal":"ui/btn_tip.png","pos":[588,1238]}]}]}})",
    };
    for (const std::string& layout : layouts) {
        build(layout);
        for (GameMode mode : {GameMode::LEVEL, GameMode::REVIEW, GameMode::REPLAY}) {
            play(1, mode);
            // The touch is built from the position of box_top in the second layout, because the
            // first layout has no box to ask.
            game().onTouch(Vec2{375.f, 861.f} + kFour[0]);
            game().onTouch({375.f, 300.f});
            game().setFreeTip();
            game().onTip();
            // One tick more than the count-down needs, so its end is reached without its badge and
            // number nodes.
            for (int i = 0; i < 91; ++i) {
                game().onUpdateFreeTip(1.f);
            }
            game().judgeGameOver();
            // The button exists only in the second layout, so the lookup can give null.
            if (Node* show = gameNode("model_level/btn_show")) {
                click(show);
            }
            settle();
        }
        relaunch();
    }
}

TEST_F(GameLayerTest, FreeTipCountsDownNinetySecondsOfPlay) {
    build();
    play(1);
    auto* badge = gameNode("model_level/image_tip");
    auto* text = dynamic_cast<stage::ui::TextAtlas*>(gameNode("model_level/image_tip/num"));
    ASSERT_TRUE(badge && text);
    // The number shown is 90 minus the ticks: 89 after the first and 1 after the 89th. The 90th is
    // made separately below because it hides the badge.
    for (int second = 1; second < 90; ++second) {
        game().onUpdateFreeTip(1.f);
        ASSERT_EQ(text->getString(), std::to_string(90 - second) + "/");
        ASSERT_TRUE(badge->isVisible());
    }
    EXPECT_EQ(effectCount("snd_freetip.mp3"), 0);
    game().onUpdateFreeTip(1.f);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(game().getFreeTipTime(), 0);
    EXPECT_EQ(effectCount("snd_freetip.mp3"), 1);
    EXPECT_EQ(spritesShowing(m_gameNode.get(), "pic/image_tip_open.png").size(), 1u);
    // Further ticks after the end must neither play the sound again nor show the flash a second
    // time.
    for (int i = 0; i < 5; ++i) {
        game().onUpdateFreeTip(1.f);
    }
    EXPECT_EQ(effectCount("snd_freetip.mp3"), 1);
    // The flash lasts three seconds; the extra tenth covers rounding.
    run(3.1);
    EXPECT_TRUE(spritesShowing(m_gameNode.get(), "pic/image_tip_open.png").empty());

    // Off the screen the count-down stands still; a new entry shows the full count at once.
    play(1);
    EXPECT_EQ(text->getString(), "90/");
    game().exit();
    // The tick comes after exit, so the 90 from the new entry has to stay.
    game().onUpdateFreeTip(1.f);
    EXPECT_EQ(game().getFreeTipTime(), 90);
}

TEST_F(GameLayerTest, TipButtonDependsOnTheCountDownAndTheVideo) {
    struct Case {
        const char* name;
        int secondsPlayed;
        bool videoReady;
        std::size_t found;
        bool videoPanel;
        int noVideoLogs;
        int timeAfter;
        // The free mark before and after the press.
        bool readyBefore;
        bool readyAfter;
    };
    // With 90 ticks the tip is ready, the press spends it and the count returns to 90. With 60
    // ticks 30 are left, and a press leaves them alone: it offers the video if there is one and
    // otherwise only shows the note.
    const Case cases[] = {
        {"free tip ready", 90, false, 1, false, 0, 90, true, false},
        {"count-down running, video ready", 60, true, 0, true, 0, 30, false, false},
        {"count-down running, no video", 60, false, 0, false, 1, 30, false, false},
    };
    for (const Case& c : cases) {
        build();
        // REPLAY gives all four differences open, so the number of finds after the press comes
        // from the tip alone.
        play(1, GameMode::REPLAY);
        for (int i = 0; i < c.secondsPlayed; ++i) {
            game().onUpdateFreeTip(1.f);
        }
        m_host.videoReady = c.videoReady;
        m_log.clear();
        auto* ready = gameNode("model_level/tip_ready");
        auto* note = gameNode("model_level/note_no_video");
        ASSERT_TRUE(ready && note);
        // The mark stays after the three seconds of the flash, until the tip is used.
        run(5.0);
        EXPECT_EQ(ready->isVisible(), c.readyBefore) << c.name;
        click(gameNode("model_level/btn_show"));
        EXPECT_EQ(ready->isVisible(), c.readyAfter) << c.name;
        // With no video to offer, the press is answered beside the bulb, for a moment.
        EXPECT_EQ(note->isVisible(), c.noVideoLogs > 0) << c.name;
        // Two seconds are enough for the note to disappear, and they also let a revealed
        // difference finish its effect.
        run(2.0);
        EXPECT_FALSE(note->isVisible()) << c.name;
        EXPECT_EQ(game().getFound().size(), c.found) << c.name;
        EXPECT_EQ(video().isShown(), c.videoPanel) << c.name;
        EXPECT_EQ(m_log.count("#################### no video"), c.noVideoLogs) << c.name;
        EXPECT_EQ(game().getFreeTipTime(), c.timeAfter) << c.name;
        EXPECT_EQ(m_log.count("Use Tip"), c.found ? 1 : 0) << c.name;
        relaunch();
    }
}

TEST_F(GameLayerTest, TipsRevealEachRemainingDifferenceOnce) {
    build();
    play(1);
    std::vector<Vec2> revealed;
    for (std::size_t i = 0; i < kFour.size(); ++i) {
        // One tick takes the number off 90, so the check for "90/" below proves a real reset and
        // not a text that never changed.
        game().onUpdateFreeTip(1.f);
        game().setFreeTip();
        game().onTip();
        ASSERT_EQ(game().getFound().size(), i + 1);
        // The badge counts from 90 again at once, not from the spent "0" until the next tick.
        EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(gameNode("model_level/image_tip/num"))->getString(),
                  "90/");
        revealed.push_back(game().getFound().back());
    }
    // The order of the reveals is left open; each difference only has to come up exactly once.
    for (const Vec2& q : kFour) {
        EXPECT_EQ(std::count(revealed.begin(), revealed.end(), q), 1);
    }
    settle();
    // Finds made by tips count like touched ones, so four tips solve the level.
    EXPECT_TRUE(resultPanelShown());
    EXPECT_EQ(marks(true).size(), 4u);

    // A tip with nothing left is not spent.
    game().setFreeTip();
    game().onTip();
    // setFreeTip makes the tip ready by putting the time to 0. With nothing to reveal it has to
    // stay there instead of starting again from 90.
    EXPECT_EQ(game().getFreeTipTime(), 0);
    EXPECT_EQ(UserData::getStarNum(1), 4);
}

class GameLayerStoreFaultTest : public GameLayerTest {
protected:
    void SetUp() override {
        GameLayerTest::SetUp();
        // Without a waiting time, the store can try a failed write again at its next chance, so
        // the tests need no real delays.
        stage::io::UserDefault::setRetryInterval(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        // Closed while the fault layer its files go through still exists.
        stage::io::UserDefault::purge();
        GameLayerTest::TearDown();
    }

    // Stored stars and both stored lists count `finds`.
    static ::testing::AssertionResult storedAgree(int finds) {
        // Returns a result with a message instead of a bool, so a failure prints all three counts.
        // The lists are compared by length, not by their values.
        const int stars = UserData::getStarNum(1);
        const auto xs = storedList(GameLayerController::foundKeyX(1)).size();
        const auto ys = storedList(GameLayerController::foundKeyY(1)).size();
        if (stars == finds && xs == static_cast<std::size_t>(finds) && ys == xs) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "finds " << finds << ", stars " << stars << ", lists " << xs << "/" << ys;
    }

    // A member of the fixture, so it exists before SetUp and until after TearDown, which is why
    // the store is closed in TearDown.
    spotdiff::testing::FaultVfs m_vfs;
};

// A disk that fills at any write of a level's play: every find still counts, the level is solved,
// and after a restart with space back the stored stars and lists agree.
TEST_F(GameLayerStoreFaultTest, ADiskFillingAtAnyWriteLosesNoFind) {
    build();
    play(1, GameMode::REPLAY);
    // This first pass measures how many writes the four finds make. The loop below then uses each
    // of these numbers in turn as the first write that fails.
    m_vfs.failWritesFrom(0);
    for (const Vec2& q : kFour) {
        game().onTouch(touchAt(q));
    }
    const int writes = m_vfs.writesSeen();
    // Each find has to write at least once; a lower count would mean that the writes do not pass
    // through the fault layer and the loop proves nothing.
    ASSERT_GT(writes, 4);
    settle();
    int disagreements = 0, lost = 0;
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE("disk full from write " + std::to_string(k));
        play(1, GameMode::REPLAY);
        // Lets the writes of the replay's clearing finish before the fault is set, so that k
        // counts only the writes of the finds.
        settle();
        m_log.clear();
        m_vfs.failWritesFrom(k);
        for (int i = 0; i < 4; ++i) {
            game().onTouch(touchAt(kFour[static_cast<std::size_t>(i)]));
            // Asked while the disk is still full: the values the game reads back have to include
            // the find even though it may not be on the disk yet.
            if (const auto ok = storedAgree(i + 1); !ok) {
                ADD_FAILURE() << ok.message() << " after find " << i;
                ++disagreements;
            }
            EXPECT_EQ(m_log.count("stars-->" + std::to_string(i)), 1);
        }
        settle();
        EXPECT_TRUE(resultPanelShown());
        // Space comes back first, then the store is closed. The next read opens it again, as after
        // a restart, so the check sees what really reached the files.
        m_vfs.clear();
        stage::io::UserDefault::purge();
        EXPECT_TRUE(storedAgree(4));
        lost += 4 - static_cast<int>(storedList(GameLayerController::foundKeyX(1)).size());
    }
    std::printf("find fault table: disk full at each of %d writes, %d lost finds, %d disagreements\n", writes,
                lost, disagreements);
}

// Another copy of the game on the same folder stores a find while this one plays: neither copy's
// finds are lost and the level is only solved once every difference is stored.
TEST_F(GameLayerStoreFaultTest, ASecondCopyOnTheSameFolderLosesAndFakesNoFind) {
    build();
    play(1, GameMode::REPLAY);
    settle();
    // This copy now knows of one find. The block below replaces the stored lists with two, as if
    // another process had written them.
    game().onTouch(touchAt(kFour[0]));
    {
        // The other copy's find of the second difference, as its own find stores it.
        stage::io::UserDefault::Batch batch;
        // The batch groups the lists and the star number and ends with the block, before this
        // copy's next touch.
        storeFound(1, "-150.0000000|120.0000000", "120.0000000|150.0000000");
        UserData::setStarNum(1, 2);
    }
    // The stored state already has two finds this copy did not all make, so adding its own has to
    // give three. Writing its own list alone would give two and lose the other copy's find.
    game().onTouch(touchAt(kFour[2]));
    EXPECT_TRUE(storedAgree(3));
    settle();
    // Three of the four are stored, so the panel stays closed until the fourth touch.
    EXPECT_FALSE(resultPanelShown());
    game().onTouch(touchAt(kFour[3]));
    settle();
    EXPECT_TRUE(storedAgree(4));
    EXPECT_TRUE(resultPanelShown());
}

// Kills aimed inside the store's write path: a child plays level after level and is killed with
// SIGKILL at its k-th write or sync, for k = 1, 2, ...; every restart finds each level's stars and
// lists agreeing and every find that had returned still there. SPOTDIFF_WRITE_KILL_TRIALS sets the
// number of trials (default 40); scripts/killtest runs 200.
TEST_F(GameLayerStoreFaultTest, KillsInsideTheWritePathLoseNoCompletedFind) {
    const char* env = std::getenv("SPOTDIFF_WRITE_KILL_TRIALS");
    const int trials = env ? std::atoi(env) : 40;
    constexpr int kLevels = 30;
    // Built once before the loop; each child process inherits the finished scene through fork.
    build();
    int lost = 0, disagreements = 0, killed = 0;
    for (int k = 1; k <= trials; ++k) {
        SCOPED_TRACE("killed at write " + std::to_string(k));
        // The store is closed before its folder is deleted, so each trial begins with no open
        // files and no progress from the trial before.
        stage::io::UserDefault::purge();
        std::filesystem::remove_all(stage::io::UserDefault::storeDirectory());
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Set in the child only. After fork it has its own copy of the fault layer, so the
            // parent's reads and writes are not affected.
            m_vfs.killAt(k);
            for (int level = 1; level <= kLevels; ++level) {
                play(level, GameMode::REPLAY);
                for (const Vec2& q : kFour) {
                    game().onTouch(touchAt(q));
                    // The byte is sent after onTouch has returned, so each byte the parent reads
                    // stands for a find that was complete.
                    const char done = 1;
                    (void)!::write(fds[1], &done, 1);
                }
                run(0.1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        int finds = 0;
        char byte = 0;
        // The loop ends when no writer is left. The parent therefore has to close its own writing
        // end first, or it would wait for ever after the child is dead.
        while (::read(fds[0], &byte, 1) == 1) {
            ++finds;
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that ends by itself never reached write k, so higher values of k would test
        // nothing and the loop stops.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ADD_FAILURE() << "the run ended before its write " << k << "; raise kLevels";
            break;
        }
        ++killed;
        // With 9 completed finds the current level is 9 / 4 + 1 = 3: levels 1 and 2 must hold four
        // each, level 3 at least 9 % 4 = 1, and later levels may be empty.
        const int current = finds / 4 + 1;
        for (int level = 1; level <= kLevels; ++level) {
            // The first read after the kill opens the store from what the child left on disk.
            const int stars = UserData::getStarNum(level);
            const auto xs = static_cast<int>(storedList(GameLayerController::foundKeyX(level)).size());
            const auto ys = static_cast<int>(storedList(GameLayerController::foundKeyY(level)).size());
            const int least = level < current ? 4 : level == current ? finds % 4 : 0;
            if (stars != xs || xs != ys) {
                ++disagreements;
                ADD_FAILURE() << "level " << level << ": stars " << stars << ", lists " << xs << "/" << ys;
            }
            // More than the minimum is allowed, since a find can reach the disk just before the
            // kill while its byte was never sent.
            if (xs < least) {
                lost += least - xs;
                ADD_FAILURE() << "level " << level << ": " << xs << " finds stored of " << least;
            }
        }
    }
    std::printf("write-path kills: %d trials, %d lost finds, %d disagreements\n", killed, lost,
                disagreements);
    // Falls short when a child outlived its kill point, so a run that stopped early cannot pass.
    EXPECT_EQ(killed, trials);
}

} // namespace
} // namespace leveltest
