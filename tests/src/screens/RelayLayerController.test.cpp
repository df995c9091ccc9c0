/*
 * These tests drive the relay mode's controller through its public calls and through clicks on
 * scene nodes, then read back the score, time, pictures and log. A typical test calls build(),
 * then startRunAndWait() to get past the count-down, and moves time on with tick() or run(). A
 * pair is replaced one second after it is completed or passed, so many tests step just over that
 * second. The log counts draws, so tests clear it before the part they measure. The random seed
 * and the texture cache are shared by the whole process, so a test that fixes the seed clears it
 * again.
 */
#include "screens/RelayLayerController.hpp"

#include "RelayFixture.hpp"
#include "data/UserData.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace relaytest {
namespace {

using spotdiff::core::RandomSource;

// A logged draw opens with 25 stars and closes with 26, so the two lines can be told apart by
// length alone.
const std::string kStars25(25, '*');
const std::string kStars26(26, '*');

// Compares whole lines, so the closing line of 26 stars does not count and the result is one per
// logged draw. Clear the log first to count only the draws of one step.
int asteriskLines(const spotdiff::testing::LogCapture& log) {
    return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), kStars25));
}

TEST(RelayRandomPicture, UniformOverManyDrawsAndLoggedAsDrawn) {
    RandomSource::setFixedSeed(7);
    RelayLayerController relay;
    constexpr int kDraws = 12000;
    // Has 61 slots so that an id from 1 to 60 is its own index; slot 0 stays at zero. The two
    // range assertions in the loop stop the test before a bad id could index outside the array.
    std::array<int, 61> counts{};
    spotdiff::testing::LogCapture log;
    for (int i = 0; i < kDraws; ++i) {
        const int id = relay.getRandPid();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 60);
        ++counts[id];
    }
    RandomSource::clearFixedSeed();

    // 12000 draws over 60 ids give 200 expected for each. An id drawn 220 times adds 20 * 20 / 200
    // = 2 to the sum, while a draw stuck on one id would bring the sum to 708000.
    const double expected = kDraws / 60.0;
    double chi2 = 0;
    for (int id = 1; id <= 60; ++id) {
        chi2 += (counts[id] - expected) * (counts[id] - expected) / expected;
    }
    // 59 degrees of freedom: mean 59, standard deviation about 11; a fixed draw sits far below this
    // bound, a biased or constant one far above it.
    EXPECT_LT(chi2, 120.0);

    ASSERT_EQ(log.lines().size(), 3u * kDraws);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.lines()[3 * i], kStars25);
        EXPECT_EQ(log.lines()[3 * i + 2], kStars26);
    }
}

TEST(RelayRandomPicture, LogLineIsTheIdWithATrailingSpaceAndAFixedSeedRepeatsTheDraws) {
    RelayLayerController relay;
    RandomSource::setFixedSeed(99);
    std::vector<int> first;
    spotdiff::testing::LogCapture log;
    for (int i = 0; i < 20; ++i) {
        first.push_back(relay.getRandPid());
        EXPECT_EQ(log.lines().back(), kStars26);
        // The closing stars are the last line, so the id of the draw just made is the line before
        // it.
        EXPECT_EQ(log.lines()[log.lines().size() - 2], std::to_string(first.back()) + " ");
    }
    // Setting the same seed again restarts the sequence; without this the second loop would carry
    // on from the twentieth draw and the lists would differ.
    RandomSource::setFixedSeed(99);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) {
        again.push_back(relay.getRandPid());
    }
    RandomSource::clearFixedSeed();
    EXPECT_EQ(first, again);
    // Twenty independent draws from sixty are not all one id.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u);
}

class RelaySetUp : public RelayFixture {};

TEST_F(RelaySetUp, InitialLaysOutAPairWithItsRecordAndHidesTheTimeUpPanel) {
    build();
    const stage::Size win = RelayLayerController::winSize();
    // The panel is hidden by moving it far outside the window, not by its visible flag. It is
    // parked at twice the window height here, and at three times that height after enter().
    EXPECT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), win.height * 2.f);

    auto* top = picture(true);
    auto* bottom = picture(false);
    ASSERT_TRUE(top && bottom);
    const int id = m_relay.getPicId();
    EXPECT_EQ(top->getImageName(), "1-" + std::to_string(id) + ".jpg");
    EXPECT_EQ(bottom->getImageName(), "1-" + std::to_string(id) + "a.jpg");
    const stage::Size box = relayNode("box_top")->getContentSize();
    EXPECT_EQ(top->getPosition(), Vec2(box.width / 2, box.height / 2));
    EXPECT_EQ(bottom->getPosition(), Vec2(box.width / 2, box.height / 2));

    const auto& levels = spotdiff::data::LevelData::getInstance()->getLevelData();
    // The record is looked up by picture id, not by position in the table, because a table may
    // hold records for only some ids.
    const auto record =
        std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l->m_picId == id; });
    ASSERT_NE(record, levels.end());
    EXPECT_EQ(m_relay.getRemaining(), (*record)->m_positions);
    EXPECT_TRUE(m_relay.getFound().empty());

    auto* bar = dynamic_cast<Sprite*>(relayNode("model_relay/loading_bg/loading_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getColor(), (stage::Color3B{0, 255, 0}));

    // The count-down shows at the middle of the pair: between the top picture's top and the bottom
    // one's bottom.
    const stage::Rect topBox = relayNode("box_top")->getBoundingBox();
    const stage::Rect bottomBox = relayNode("box_bottom")->getBoundingBox();
    for (const char* frame : {"pic/1.png", "pic/2.png", "pic/3.png", "pic/GO.png"}) {
        const auto labels = rootSprites(frame);
        ASSERT_EQ(labels.size(), 1u) << frame;
        EXPECT_FALSE(labels[0]->isVisible()) << frame;
        EXPECT_EQ(labels[0]->getLocalZOrder(), 200) << frame;
        EXPECT_FLOAT_EQ(labels[0]->getPositionX(), win.width / 2) << frame;
        EXPECT_FLOAT_EQ(labels[0]->getPositionY(), (topBox.maxY() + bottomBox.minY()) / 2) << frame;
    }
}

TEST_F(RelaySetUp, EnterStartsAFreshRunWhateverThePreviousOneLeft) {
    // The stored best is higher than the single point scored below, so it must come through the
    // restart unchanged.
    spotdiff::data::UserData::setBestScore(5);
    build();
    startRunAndWait();
    // One found difference and 30 ticks leave a score, a mark on the picture and a shortened bar,
    // so that each reset checked after enter() has something to undo.
    m_relay.onTouch(touchAt(m_relay.getRemaining().front()));
    tick(30);
    ASSERT_EQ(m_relay.getScore(), 1);
    ASSERT_LT(m_relay.getTime(), 90);

    m_relay.enter();
    EXPECT_TRUE(m_relay.onEnter());
    EXPECT_EQ(m_relay.getScore(), 0);
    EXPECT_EQ(m_relay.getTime(), 90);
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(relayNode("model_relay/score"))->getString(), "0");
    EXPECT_EQ(spotdiff::data::UserData::getBestScore(), 5);
    EXPECT_TRUE(picture(true)->getChildren().empty());
    auto* bar = dynamic_cast<Sprite*>(relayNode("model_relay/loading_bg/loading_bar"));
    EXPECT_EQ(bar->getColor(), (stage::Color3B{0, 255, 0}));
    const stage::Size full = bar->getTexture()->getContentSize();
    // The whole bar: its body and its round end.
    ASSERT_EQ(bar->getChildrenCount(), 1u);
    // The bar's round end is a child sprite. For a full bar its x plus its width must reach the
    // texture's full width, and the part of the texture it shows must end at that same edge; the
    // scale of 1 shows that the body is not stretched.
    auto* cap = dynamic_cast<Sprite*>(bar->getChildren().front().get());
    const stage::Rect end = cap->getTextureRect();
    EXPECT_FLOAT_EQ(cap->getPositionX() + end.size.width, full.width);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1.f);
    EXPECT_EQ(end.origin.x + end.size.width, full.width);
    EXPECT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), RelayLayerController::winSize().height * 3.f);
}

TEST_F(RelaySetUp, OnEnterOnlyWhileTheLayerIsCentred) {
    build();
    // Building the scene does not centre the layer; enter() does, and exit() takes it away again.
    EXPECT_FALSE(m_relay.onEnter());
    m_relay.enter();
    EXPECT_TRUE(m_relay.onEnter());
    m_relay.exit();
    EXPECT_FALSE(m_relay.onEnter());
}

TEST_F(RelaySetUp, EachRotationDropsThePairItReplacedSoALongRunHoldsOnePair) {
    build();
    startRunAndWait();
    auto& cache = stage::render::TextureCache::getInstance();
    // Taken with exactly one pair loaded, this count is the ceiling for the rest of the test: a
    // pair left behind by a rotation would push the cache above it.
    const std::size_t withOnePair = cache.getTextureCount();
    std::set<std::string> seen{picture(true)->getImageName()};
    // Passing keeps one run going through many pairs; only the pair on screen may stay cached.
    for (int i = 0; i < 12; ++i) {
        const std::string oldTop = picture(true)->getImageName();
        const std::string oldBottom = picture(false)->getImageName();
        click(relayNode("model_relay/btn_pass"));
        // The replacement comes one second after the pass; the extra 0.05 s makes sure that the
        // step which triggers it has run.
        run(1.05);
        const std::string shown = picture(true)->getImageName();
        seen.insert(shown);
        EXPECT_TRUE(cache.getTextureForKey(shown) != nullptr);
        // A draw may repeat the picture already shown. Its textures are then still in use, so the
        // check that the old pair is gone applies only when the name changed.
        if (shown != oldTop) {
            EXPECT_TRUE(cache.getTextureForKey(oldTop) == nullptr) << oldTop;
            EXPECT_TRUE(cache.getTextureForKey(oldBottom) == nullptr) << oldBottom;
        }
        EXPECT_LE(cache.getTextureCount(), withOnePair);
    }
    // Shows that the loop really went through different pictures; with one repeated id, the cache
    // checks above would have proved nothing.
    EXPECT_GT(seen.size(), 3u);
    m_relay.enter();
    EXPECT_TRUE(cache.getTextureForKey(picture(true)->getImageName()) != nullptr);
    EXPECT_LE(cache.getTextureCount(), withOnePair);
}

TEST_F(RelaySetUp, MissingNodesLeaveTheControllerInertInsteadOfCrashing) {
    m_scene = stage::scene::Scene::create();
    auto bare = stage::scene::Node::create();
    m_scene->addChild(bare.get());
    stage::scene::Director::getInstance().runWithScene(m_scene);
    RelayLayerController relay;
    // The layer is registered but has none of the child nodes the controller looks up, so each
    // call below has to cope with a missing node.
    relay.regLayer(bare.get());
    spotdiff::core::GameManager::getInstance()->start();
    relay.playReadyGoEffect();
    relay.enter();
    run(2.1);
    relay.onTouch({375, 800});
    relay.onUpdateTimeBar();
    relay.onTimeChange(-2, {0, 0});
    relay.nextPic();
    run(1.1);
    relay.relive();
    relay.timeUp();
    // The time is still counted when there is no bar or label to show it.
    EXPECT_EQ(relay.getTime(), 19);
    RelayLayerController noLayer;
    // This controller never had regLayer() called, so it lacks even the layer itself, one step
    // further than the bare node above.
    noLayer.enter();
    noLayer.onTouch({375, 800});
    EXPECT_FALSE(noLayer.onEnter());
}

// These tests call useTable() before build(), because build() already draws the first pair from
// the table.
class RelayTable : public RelayFixture {};

TEST_F(RelayTable, AnIdWithoutARecordIsDrawnAgain) {
    // Only picture 7 has a record: every pair shown must be picture 7 with its differences.
    useTable(tableJson({{10, 20}, {-100, 50}}, 7, 7));
    build();
    EXPECT_EQ(m_relay.getPicId(), 7);
    EXPECT_EQ(m_relay.getRemaining(), (std::vector<Vec2>{{10, 20}, {-100, 50}}));
    EXPECT_EQ(picture(true)->getImageName(), "1-7.jpg");
    m_log.clear();
    m_relay.createLevel();
    EXPECT_EQ(m_relay.getPicId(), 7);
    EXPECT_EQ(m_relay.getRemaining().size(), 2u);
    // How many draws it takes to hit the one id with a record is left to chance, so only the
    // limits are checked: at least one draw, and no more than kMaxDraws before the controller
    // gives up.
    EXPECT_GE(asteriskLines(m_log), 1);
    EXPECT_LE(asteriskLines(m_log), RelayLayerController::kMaxDraws);
}

TEST_F(RelayTable, AShortTableLikeALevelPacksDrawsOnlyAndEveryOneOfItsPictures) {
    useTable(tableJson({{10, 20}}, 1, 3));
    build();
    std::set<int> drawn;
    // With three equally likely ids, the chance that 200 draws miss a given one is (2/3)^200, far
    // below one in 10^30, so the test needs no fixed seed.
    for (int i = 0; i < 200; ++i) {
        drawn.insert(m_relay.getRandPid());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(RelayTable, AnEmptyTableShowsAPairWithNothingToFind) {
    useTable("[]");
    build();
    m_log.clear();
    startRunAndWait();
    // No id has a record, so every draw fails and the search stops at its limit. A pair is shown
    // all the same, with an empty list of differences, and any touch on it is wrong: 90 - 2 = 88
    // seconds.
    EXPECT_EQ(asteriskLines(m_log), RelayLayerController::kMaxDraws);
    EXPECT_TRUE(m_relay.getRemaining().empty());
    m_relay.onTouch(touchAt({0, 0}));
    EXPECT_EQ(m_relay.getTime(), 88);
    EXPECT_EQ(m_log.count("点错了"), 1);
}

class RelayRotation : public RelayFixture {};

TEST_F(RelayRotation, ACompletedPairIsReplacedOneSecondLaterAndTouchesInThatSecondAreWrong) {
    useTable(tableJson({{-150, 100}, {150, -100}}));
    build();
    startRunAndWait();
    m_relay.onTouch(touchAt({-150, 100}));
    m_relay.onTouch(touchAt({150, -100}, false));
    EXPECT_EQ(m_relay.getScore(), 2);
    EXPECT_TRUE(m_relay.getRemaining().empty());
    // The found list is emptied as soon as the pair is complete, while the two marks stay on the
    // picture until it is replaced. Between those moments the lists and the screen disagree on
    // purpose.
    EXPECT_TRUE(m_relay.getFound().empty());
    EXPECT_EQ(m_log.count("next"), 1);
    ASSERT_EQ(picture(true)->getChildrenCount(), 2u);

    // Still the old pair, marks and all: a touch on a marked difference is wrong now.
    run(0.5);
    EXPECT_EQ(picture(true)->getChildrenCount(), 2u);
    const int before = m_relay.getTime();
    m_relay.onTouch(touchAt({-150, 100}));
    // With both lists empty, the touch matches neither an open nor a found difference. It
    // therefore costs two seconds and logs a wrong touch, not the message for a spot already
    // found.
    EXPECT_EQ(m_relay.getTime(), before - 2);
    EXPECT_EQ(m_log.count("点错了"), 1);
    EXPECT_EQ(m_log.count("已经找出该点了"), 0);

    m_log.clear();
    // Together with the 0.5 s above this makes 1.05 s since the pair was completed, just past the
    // replacement.
    run(0.55);
    EXPECT_EQ(asteriskLines(m_log), 1);
    EXPECT_TRUE(picture(true)->getChildren().empty());
    EXPECT_TRUE(picture(false)->getChildren().empty());
    EXPECT_EQ(m_relay.getRemaining().size(), 2u);
    EXPECT_EQ(picture(true)->getImageName(), "1-" + std::to_string(m_relay.getPicId()) + ".jpg");
}

TEST_F(RelayRotation, TheNextPairDecodesWhileTheDonePairIsStillShown) {
    build();
    startRunAndWait();
    EXPECT_TRUE(m_relay.getPicturesAhead().empty());
    m_log.clear();
    click(relayNode("model_relay/btn_pass"));
    // Drawn and decoding, but neither logged nor shown before its second.
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = m_relay.getPicturesAhead();
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_EQ(asteriskLines(m_log), 0);
    EXPECT_NE(picture(true)->getTexture(), ahead[0].get());
    run(1.05);
    EXPECT_EQ(asteriskLines(m_log), 1);
    // The same texture objects that were decoded ahead are now on the sprites, which shows that
    // the pair was handed over and not loaded a second time.
    EXPECT_EQ(picture(true)->getTexture(), ahead[0].get());
    EXPECT_EQ(picture(false)->getTexture(), ahead[1].get());
    EXPECT_EQ(ahead[0]->name(), "1-" + std::to_string(m_relay.getPicId()) + ".jpg");
    EXPECT_TRUE(m_relay.getPicturesAhead().empty());
}

TEST_F(RelayRotation, ARunStartsWithThePairDecodedWhileItCouldBeStartedOrLetsItGo) {
    build();
    auto& cache = stage::render::TextureCache::getInstance();
    m_log.clear();
    m_relay.decodeRunAhead();
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = m_relay.getRunPicturesAhead();
    ASSERT_EQ(ahead.size(), 2u);
    // Asked again (the panel shown twice), the pair drawn first stays.
    m_relay.decodeRunAhead();
    EXPECT_EQ(m_relay.getRunPicturesAhead(), ahead);
    // Drawing ahead stays out of the log; the draw is logged when startRun() puts the pair on
    // screen.
    EXPECT_EQ(asteriskLines(m_log), 0);

    startRun();
    EXPECT_EQ(asteriskLines(m_log), 1);
    EXPECT_EQ(picture(true)->getTexture(), ahead[0].get());
    EXPECT_EQ(picture(false)->getTexture(), ahead[1].get());
    EXPECT_EQ(ahead[0]->name(), "1-" + std::to_string(m_relay.getPicId()) + ".jpg");
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());

    // A pair nobody starts leaves the cache with the drop; a later run draws afresh.
    m_relay.exit();
    // The seed makes this draw land on a picture other than the one on screen, as the assertion on
    // the name confirms. With the same picture, the cache check after the drop could not tell the
    // dropped pair from the one still shown.
    RandomSource::setFixedSeed(5);
    m_relay.decodeRunAhead();
    RandomSource::clearFixedSeed();
    ASSERT_EQ(m_relay.getRunPicturesAhead().size(), 2u);
    const std::string name = m_relay.getRunPicturesAhead()[0]->name();
    ASSERT_NE(name, picture(true)->getImageName());
    const std::string path = stage::io::FileUtils::getInstance().fullPathForFilename(name);
    ASSERT_NE(cache.getTextureForKey(path), nullptr);
    // Both the controller's list and the cache must let the pair go, so a run that is never
    // started keeps no textures loaded.
    m_relay.dropRunAhead();
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());
    EXPECT_EQ(cache.getTextureForKey(path), nullptr);
    m_log.clear();
    startRun();
    EXPECT_EQ(asteriskLines(m_log), 1);
}

TEST_F(RelayRotation, TwoPassesWithinASecondLoadTwoPairsAndCostTimeTwice) {
    build();
    startRunAndWait();
    m_log.clear();
    click(relayNode("model_relay/btn_pass"));
    run(0.5);
    click(relayNode("model_relay/btn_pass"));
    EXPECT_EQ(m_relay.getTime(), 90 - 3 - 3);
    EXPECT_EQ(m_log.count("next"), 2);
    EXPECT_EQ(asteriskLines(m_log), 0);
    // Each pass keeps its own one-second delay. The first pair is due at 1.0 s and the second at
    // 0.5 + 1.0 = 1.5 s, so one draw is logged at 1.05 s and two at 1.55 s.
    run(0.55);
    EXPECT_EQ(asteriskLines(m_log), 1);
    run(0.5);
    EXPECT_EQ(asteriskLines(m_log), 2);
}

TEST_F(RelayRotation, APassClearsFoundMarksWithThePair) {
    useTable(tableJson({{-150, 100}, {150, -100}, {0, 0}}));
    build();
    startRunAndWait();
    m_relay.onTouch(touchAt({-150, 100}));
    ASSERT_EQ(m_relay.getFound().size(), 1u);
    click(relayNode("model_relay/btn_pass"));
    EXPECT_TRUE(m_relay.getFound().empty());
    // A pass empties the found list at once, but the mark belongs to the old picture and leaves
    // with it a second later.
    EXPECT_EQ(picture(true)->getChildrenCount(), 1u);
    run(1.05);
    EXPECT_TRUE(picture(true)->getChildren().empty());
    EXPECT_EQ(m_relay.getRemaining().size(), 3u);
}

class RelayButtons : public RelayFixture {};

TEST_F(RelayButtons, PassCostsThreeSecondsAndFloatsMinusTwoAboveTheCentre) {
    build();
    startRunAndWait();
    m_audio->clearCalls();
    click(relayNode("model_relay/btn_pass"));
    // The pass takes three seconds, 90 - 3 = 87, although the floating image is the one for minus
    // two; keep the two apart when changing either.
    EXPECT_EQ(m_relay.getTime(), 87);
    EXPECT_EQ(effectCount("snd_btn.mp3"), 1);
    EXPECT_EQ(effectCount("snd_wrong.mp3"), 0);
    const auto images = rootSprites("pic/image_cut2.png");
    ASSERT_EQ(images.size(), 1u);
    const stage::Size win = RelayLayerController::winSize();
    EXPECT_EQ(images[0]->getPosition(), Vec2(win.width / 2, win.height / 2 + 100));
    EXPECT_EQ(images[0]->getLocalZOrder(), 100);
    run(1.0);
    // The image rises from 100 to 200 above the centre within one second and is removed by 1.4 s.
    // The sprites are then looked up again, because the pointer in images may no longer be valid.
    EXPECT_NEAR(images[0]->getPositionY(), win.height / 2 + 200, 0.01);
    run(0.4);
    EXPECT_TRUE(rootSprites("pic/image_cut2.png").empty());
}

TEST_F(RelayButtons, AddTimeHidesThePanelAndAsksForTheRewardedVideo) {
    m_host.videoReady = true;
    build();
    startRunAndWait();
    // Ninety ticks use up the whole run, which brings the panel to the middle of the window.
    tick(90);
    const stage::Size win = RelayLayerController::winSize();
    ASSERT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), win.width / 2);
    m_audio->clearCalls();
    click(relayNode("panel_over/btn_addtime"));
    EXPECT_EQ(effectCount("snd_btn.mp3"), 1);
    EXPECT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), win.height * 2);
    // The stored type tells which screen asked for the video: 2 for the relay mode, where the tip
    // offer in level play stores 1.
    EXPECT_EQ(spotdiff::data::UserData::getVideoType(), 2);
    EXPECT_EQ(m_host.videosStarted, 1);
    EXPECT_FALSE(m_over.isShown());
}

TEST_F(RelayButtons, GiveUpHidesThePanelAndOpensTheOverPanelWithTheScore) {
    m_host.videoReady = true;
    useTable(tableJson({{-150, 100}, {150, -100}}));
    build();
    startRunAndWait();
    m_relay.onTouch(touchAt({-150, 100}));
    tick(90);
    ASSERT_FALSE(m_over.isShown());
    click(relayNode("panel_over/btn_giveup"));
    // This is the place enter() parks the panel at, not the nearer one used by the add-time
    // button. The relay layer stays centred beneath the over panel while the game is paused.
    EXPECT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), RelayLayerController::winSize().height * 3);
    EXPECT_TRUE(m_over.isShown());
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(overNode("score"))->getString(), "1");
    EXPECT_TRUE(spotdiff::core::GameManager::getInstance()->isPaused());
    EXPECT_TRUE(m_relay.onEnter());
}

TEST_F(RelayButtons, PauseDoesNothingDuringTheCountDownAndOnlyClicksWithoutAPausePanel) {
    build();
    startRun();
    // The count-down is still going after 1.0 s and has ended by 2.1 s. The same click is
    // therefore tried on both sides of its end, first silent and then with a sound.
    run(1.0);
    ASSERT_TRUE(m_relay.isCountingDown());
    m_audio->clearCalls();
    click(relayNode("btn_pause"));
    EXPECT_EQ(effectCount("snd_btn.mp3"), 0);
    run(1.1);
    ASSERT_FALSE(m_relay.isCountingDown());
    click(relayNode("btn_pause"));
    EXPECT_EQ(effectCount("snd_btn.mp3"), 1);
    // No pause panel registered: the game is not paused by the click.
    EXPECT_FALSE(spotdiff::core::GameManager::getInstance()->isPaused());
}

} // namespace
} // namespace relaytest
