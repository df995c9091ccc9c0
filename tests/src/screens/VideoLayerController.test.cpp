/*
 * Tests the panel that offers a video in exchange for a tip, together with the level screen whose
 * count-down it shows. The panel has two views, the offer and the reward; the one in use stands at
 * the middle of the window and the other is parked far to the side. Closing the video swaps them,
 * and what the player does next decides the tip and the count-down.
 */
#include "screens/VideoLayerController.hpp"

#include "engine/ui/TextAtlas.hpp"
#include "src/screens/LevelModeFixture.hpp"

namespace leveltest {
namespace {

constexpr float kWinHeight = 1334.f;

class VideoPanelTest : public LevelModeFixture {
protected:
    Node* videoNode(const std::string& path) const { return find(m_videoNode.get(), path); }

    // In level play with the count-down at 30 s and the offer open.
    void openOffer() {
        build();
        play(1, GameMode::REPLAY);
        // The count-down starts at 90, so 60 ticks of one second leave 30.
        for (int i = 0; i < 60; ++i) {
            game().onUpdateFreeTip(1.f);
        }
        m_host.videoReady = true;
        click(gameNode("model_level/btn_show"));
        ASSERT_TRUE(video().isShown());
    }

    // A view is showing when its x is at the window's middle, 375; hidden views are moved away
    // instead of being made invisible.
    bool onScreen(const char* panel) const {
        return std::fabs(videoNode(panel)->getPositionX() - 375.f) < 0.01f;
    }
};

TEST_F(VideoPanelTest, OfferWithoutAVideoOnlyLogs) {
    openOffer();
    EXPECT_TRUE(onScreen("Panel_video"));
    EXPECT_FLOAT_EQ(videoNode("Panel_chaozhao")->getPositionX(), 2.f * kWinHeight);
    m_host.videoReady = false;
    click(videoNode("Panel_video/btn_video"));
    EXPECT_EQ(m_log.count("no video ad!!!"), 1);
    EXPECT_TRUE(video().isShown());
    EXPECT_EQ(UserData::getVideoType(), 0);
    EXPECT_EQ(m_host.videosStarted, 0);
}

TEST_F(VideoPanelTest, ClosedVideoOffersTheRewardWhichGivesATipAtOnce) {
    openOffer();
    click(videoNode("Panel_video/btn_video"));
    EXPECT_EQ(m_host.videosStarted, 1);
    EXPECT_EQ(UserData::getVideoType(), 1);

    video().onVideoClose();
    EXPECT_TRUE(video().isShown());
    EXPECT_TRUE(onScreen("Panel_chaozhao"));
    EXPECT_FLOAT_EQ(videoNode("Panel_video")->getPositionX(), 2.f * kWinHeight);

    click(videoNode("Panel_chaozhao/btn_cz"));
    EXPECT_FALSE(video().isShown());
    EXPECT_EQ(game().getFound().size(), 1u);
    // Taking the reward finds one difference at once and starts a fresh count-down of 90, so the
    // next tick shows 89.
    EXPECT_EQ(game().getFreeTipTime(), 90);
    game().onUpdateFreeTip(1.f);
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(videoNode("Panel_video/time"))->getString(), "89/");
}

TEST_F(VideoPanelTest, ClosingEitherViewDecidesTheNextTip) {
    struct Case {
        const char* name;
        bool rewarded;
        int timeAfterClose;
        std::size_t foundByNextPress;
    };
    // Closing the reward view sets the count-down to 0, so the next press gives a tip. Closing the
    // offer leaves it at 30, and the press finds nothing.
    const Case cases[] = {{"reward view closed", true, 0, 1}, {"offer view closed", false, 30, 0}};
    for (const Case& c : cases) {
        openOffer();
        if (c.rewarded) {
            video().onVideoClose();
            click(videoNode("Panel_chaozhao/btn_close"));
        } else {
            click(videoNode("Panel_video/btn_close"));
        }
        EXPECT_FALSE(video().isShown()) << c.name;
        EXPECT_EQ(game().getFreeTipTime(), c.timeAfterClose) << c.name;
        // With no video ready, the result of the press depends on the count-down alone.
        m_host.videoReady = false;
        click(gameNode("model_level/btn_show"));
        EXPECT_EQ(game().getFound().size(), c.foundByNextPress) << c.name;
        relaunch();
    }
}

TEST_F(VideoPanelTest, TimeFollowsTheCountDownWhileClosed) {
    build();
    play(1);
    for (int i = 0; i < 25; ++i) {
        game().onUpdateFreeTip(1.f);
    }
    EXPECT_FALSE(video().isShown());
    // 90 - 25 = 65: the label is kept up to date even while the panel is closed.
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(videoNode("Panel_video/time"))->getString(), "65/");
    // The next level's offer shows its fresh count before the first tick, as the badge does.
    play(2);
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(videoNode("Panel_video/time"))->getString(), "90/");
    video().onUpdateTime(42);
    EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(videoNode("Panel_video/time"))->getString(), "42/");
}

} // namespace
} // namespace leveltest
