/*
 * Plays relay runs tick by tick and checks what the clock drives: the seconds left, the warning
 * and time-up sounds, the pause, the over panel and the shrinking bar. A run starts at 90 and each
 * tick takes one second, while finds, wrong touches and passes change the time at once. At 0 the
 * run ends in one of two ways, depending on whether the host has a video ready: an offer of more
 * time, or the score. The tests start a run first and often clear the recorded sounds, so that
 * they count only what follows.
 */
#include "relay/RelayLayerController.hpp"

#include "RelayFixture.hpp"
#include "engine/ui/TextAtlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace relaytest {
namespace {

using spotdiff::core::GameManager;

class RelayClock : public RelayFixture {
protected:
    void SetUp() override {
        RelayFixture::SetUp();
        // The tests touch (0, 0) for a find and (200, 200), far from all three differences, for a
        // wrong touch.
        useTable(tableJson({{-150, 100}, {150, -100}, {0, 0}}));
        build();
    }

    Sprite* bar() const { return dynamic_cast<Sprite*>(relayNode("model_relay/loading_bg/loading_bar")); }
    // The width the bar shows: up to the right edge of the round end drawn after its body, as drawn.
    float shownBar() const {
        float w = bar()->getTextureRect().size.width;
        for (const auto& end : bar()->getChildren()) {
            // An end's position is taken as its left edge, so adding its width gives its right
            // edge in the bar's own space.
            w = std::max(w, end->getPositionX() + dynamic_cast<Sprite*>(end.get())->getTextureRect().size.width);
        }
        // Scaled last, because the widths above are in the bar's own units and a very short bar is
        // drawn smaller.
        return w * bar()->getScaleX();
    }
    // The size of the whole image, which stays the same while the bar's texture rectangle is cut
    // shorter.
    stage::Size fullBar() const { return bar()->getTexture()->getContentSize(); }

    // Ticks until `seconds` are left.
    void tickTo(int seconds) {
        // Ticks only lower the time, so a target above the present time cannot be reached. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_LE(seconds, m_relay.getTime());
        tick(m_relay.getTime() - seconds);
        ASSERT_EQ(m_relay.getTime(), seconds);
    }
};

TEST_F(RelayClock, ARunWithoutTouchesWarnsForSixSecondsAndEndsOnTheNinetiethTick) {
    startRunAndWait();
    // Drops the sounds made while the run started, so the counts below belong to the ticks.
    m_audio->clearCalls();
    std::vector<int> warnedAt;
    // Only 89 ticks, which leaves the clock at 1. The ninetieth is made separately below to check
    // the end on its own.
    for (int i = 1; i < 90; ++i) {
        const int before = effectCount("snd_timer.mp3");
        tick();
        if (effectCount("snd_timer.mp3") > before) {
            warnedAt.push_back(m_relay.getTime());
        }
    }
    EXPECT_EQ(warnedAt, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(effectCount("snd_timeup.mp3"), 0);
    EXPECT_FALSE(m_over.isShown());

    tick();
    EXPECT_EQ(m_relay.getTime(), 0);
    // Still six: the tick that reaches 0 plays the time-up sound and no further warning.
    EXPECT_EQ(effectCount("snd_timer.mp3"), 6);
    EXPECT_EQ(effectCount("snd_timeup.mp3"), 1);
    EXPECT_TRUE(GameManager::getInstance()->isPaused());
    // No video to offer: the over panel opens at once with the score.
    EXPECT_TRUE(m_over.isShown());
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(overNode("score"))->getString(), "0");
    // The panel that offers more time stays beyond the right edge of the window, since the score
    // is shown instead.
    EXPECT_GT(relayNode("panel_over")->getPositionX(), RelayLayerController::winSize().width);

    // More ticks after the end neither take the time below 0 nor end the run a second time.
    tick(3);
    EXPECT_EQ(m_relay.getTime(), 0);
    EXPECT_EQ(effectCount("snd_timeup.mp3"), 1);
}

TEST_F(RelayClock, NetChangesOfAFindAWrongTouchAndAPass) {
    enum class Act { Find, Wrong, Pass };
    // A wrong touch costs 2 and a pass 3, stopping at 0. The finds fit a gain of 2 capped at 90
    // and then a loss of 1: 88 goes to 90 and then 89, while 90 stays at 90 and then drops to 89.
    const struct {
        const char* name;
        int from;
        Act act;
        int left;
        bool timeUp;
    } cases[] = {
        {"find at 90", 90, Act::Find, 89, false}, {"find at 88", 88, Act::Find, 89, false},
        {"find at 1", 1, Act::Find, 2, false},    {"wrong at 90", 90, Act::Wrong, 88, false},
        {"wrong at 3", 3, Act::Wrong, 1, false},  {"wrong at 2", 2, Act::Wrong, 0, true},
        {"wrong at 1", 1, Act::Wrong, 0, true},   {"pass at 90", 90, Act::Pass, 87, false},
        {"pass at 4", 4, Act::Pass, 1, false},    {"pass at 3", 3, Act::Pass, 0, true},
        {"pass at 2", 2, Act::Pass, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startRunAndWait();
        tickTo(c.from);
        // Cleared after the countdown, because ticking down to 4 or less has already played
        // warnings that would spoil the count of 0 below.
        m_audio->clearCalls();
        switch (c.act) {
        case Act::Find:
            m_relay.onTouch(touchAt({0, 0}));
            break;
        case Act::Wrong:
            m_relay.onTouch(touchAt({200, 200}));
            break;
        case Act::Pass:
            click(relayNode("model_relay/btn_pass"));
            break;
        }
        EXPECT_EQ(m_relay.getTime(), c.left);
        EXPECT_EQ(effectCount("snd_timeup.mp3"), c.timeUp ? 1 : 0);
        // The time-up runs once, and the timer does not sound at 0.
        if (c.timeUp) {
            EXPECT_EQ(effectCount("snd_timer.mp3"), 0);
        }
        // A case that ran out of time has opened the over panel, so it is taken away before the
        // next run starts.
        m_over.exit();
    }
}

TEST_F(RelayClock, TheBarShortensFromTheRightWithARoundEndAndTurnsFromGreenThroughYellowToRed) {
    startRunAndWait();
    const stage::Size full = fullBar();
    // Listed from high to low because tickTo can only go down. Red rises over the first 45 seconds
    // and green falls over the last 45: with 89 left red is 255 / 45 = 5.67, cut to 5, and with 1
    // left green is the same.
    const struct {
        int left;
        stage::Color3B colour;
    } cases[] = {{89, {5, 255, 0}}, {45, {255, 255, 0}}, {1, {255, 5, 0}}, {0, {255, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        tickTo(c.left);
        EXPECT_EQ(bar()->getColor(), c.colour);
        const stage::Rect body = bar()->getTextureRect();
        EXPECT_EQ(body.origin, Vec2(0, 0));
        EXPECT_FLOAT_EQ(body.size.height, full.height);
        // The bar's own right end follows the body, so the shown bar ends round, not cut.
        ASSERT_EQ(bar()->getChildrenCount(), 1u);
        auto* end = dynamic_cast<Sprite*>(bar()->getChildren().front().get());
        ASSERT_TRUE(end);
        const stage::Rect cap = end->getTextureRect();
        EXPECT_NEAR(shownBar(), static_cast<float>(c.left) / 90.f * full.width, 0.5f);
        // The whole round end of the image, the body reaching under it so no seam shows.
        EXPECT_NEAR(cap.origin.x + cap.size.width, full.width, 1e-3f) << "the image's right end";
        EXPECT_FLOAT_EQ(cap.size.width, full.height * 0.5f);
        // The body ends to the right of where the end piece begins, so the two overlap.
        EXPECT_GT(body.size.width, end->getPositionX());
        EXPECT_EQ(end->getColor(), c.colour);
        // Shorter than high, the bar is drawn smaller as a whole: its ends stay round.
        EXPECT_FLOAT_EQ(bar()->getScaleX(), bar()->getScaleY());
        // The seconds left, as a number beside the bar (the slash glyph draws an "s").
        EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(relayNode("model_relay/time_num"))->getString(),
                  std::to_string(c.left) + "/");
    }
}

TEST_F(RelayClock, TimeUpWithAVideoOffersMoreTimeAndARelivePicksUpAtNineteen) {
    // Set before the time runs out, since it decides which way the run ends.
    m_host.videoReady = true;
    startRunAndWait();
    m_relay.onTouch(touchAt({0, 0}));
    const std::string shown = picture(true)->getImageName();
    // The find at 90 left 89 seconds, so 89 ticks reach 0 exactly.
    tick(89);
    ASSERT_EQ(m_relay.getTime(), 0);
    EXPECT_FALSE(m_over.isShown());
    EXPECT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), RelayLayerController::winSize().width / 2);
    EXPECT_TRUE(GameManager::getInstance()->isPaused());

    click(relayNode("panel_over/btn_addtime"));
    // Reliving sets the clock running again with 19 seconds, while the score, the found difference
    // and the picture are kept as they were.
    m_relay.relive();
    EXPECT_EQ(m_relay.getTime(), 19);
    EXPECT_FALSE(GameManager::getInstance()->isPaused());
    EXPECT_NEAR(shownBar(), 19.f / 90.f * fullBar().width, 0.5f);
    EXPECT_EQ(m_relay.getScore(), 1);
    EXPECT_EQ(m_relay.getFound().size(), 1u);
    EXPECT_EQ(picture(true)->getImageName(), shown);
    EXPECT_EQ(picture(true)->getChildrenCount(), 1u);
}

TEST_F(RelayClock, WithTheVideoNeverClosedAWrongTouchEndsTheRunAgain) {
    m_host.videoReady = true;
    startRunAndWait();
    tick(90);
    // Accepting the offer without a relive afterwards leaves the clock at 0, yet touches are still
    // judged.
    click(relayNode("panel_over/btn_addtime"));
    m_audio->clearCalls();
    m_relay.onTouch(touchAt({200, 200}));
    EXPECT_EQ(m_relay.getTime(), 0);
    EXPECT_EQ(effectCount("snd_timeup.mp3"), 1);
    EXPECT_FLOAT_EQ(relayNode("panel_over")->getPositionX(), RelayLayerController::winSize().width / 2);

    // A find at 0 adds time that waits for the clock to run again.
    m_relay.onTouch(touchAt({0, 0}));
    EXPECT_EQ(m_relay.getTime(), 1);
}

TEST_F(RelayClock, TicksWhileTheLayerIsOutOfTheWindowChangeNothing) {
    startRunAndWait();
    m_relay.exit();
    m_audio->clearCalls();
    // More ticks than a full run lasts, so a clock still running would have reached 0 and played
    // its sounds.
    tick(100);
    EXPECT_EQ(m_relay.getTime(), 90);
    EXPECT_TRUE(m_audio->calls().empty());
    EXPECT_EQ(bar()->getColor(), (stage::Color3B{0, 255, 0}));
}

} // namespace
} // namespace relaytest
