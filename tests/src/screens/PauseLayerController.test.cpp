/*
 * Checks the pause panel of the level-mode screens: its ad requests, its music switch and the way
 * its two exits change the game state. Tests call build() themselves, because one of them needs a
 * new scene per game mode. The panel is opened either directly with enter(mode) or by the play
 * screen's pause button, which also pauses the game manager.
 */
#include "screens/PauseLayerController.hpp"

#include "src/screens/LevelModeFixture.hpp"

namespace leveltest {
namespace {

using spotdiff::core::GameManager;

class PausePanelTest : public LevelModeFixture {
protected:
    // Looks a name up on the panel's root in one step; unlike gameNode(), it does not split
    // slash-separated paths.
    Node* pauseNode(const std::string& name) const { return m_pauseNode->getChildByName(name); }
};

TEST_F(PausePanelTest, OpeningRequestsOneInterstitialAndAPacedOne) {
    build();
    // The paced clock was never set in this launch: two requests.
    pause().enter(GameMode::LEVEL);
    EXPECT_TRUE(pause().isShown());
    EXPECT_EQ(m_host.interstitials, 2);
    EXPECT_EQ(spotdiff::platform::AdClock::getInstance()->lastRequest(),
              static_cast<long>(m_clock.timeOfDay().seconds));

    // At 40 s only the unpaced request goes out, taking the total from 2 to 3. One second later
    // the gap is 41 s, so the paced one joins it and the total is 5. The gap is logged on all
    // three openings, whether or not the paced request is made.
    m_clock.advance(40.0);
    pause().enter(GameMode::LEVEL);
    EXPECT_EQ(m_host.interstitials, 3);
    m_clock.advance(1.0);
    pause().enter(GameMode::RELAY);
    EXPECT_EQ(m_host.interstitials, 5);
    EXPECT_EQ(m_log.count("adtime-->"), 3);
}

TEST_F(PausePanelTest, MusicButtonsShowTheSwitchAndPickTheModesMusic) {
    struct Case {
        GameMode mode;
        const char* music;
    };
    for (const Case c : {Case{GameMode::RELAY, "bgm.mp3"}, Case{GameMode::LEVEL, "bgm_main.mp3"}}) {
        build();
        spotdiff::platform::SoundManager::getInstance()->setSoundSwitch(true, 1);
        pause().enter(c.mode);
        // The button on view names what a press will do, so with sound on it is the "off" button
        // that shows.
        EXPECT_TRUE(pauseNode("btn_music_off")->isVisible());
        EXPECT_FALSE(pauseNode("btn_music_on")->isVisible());
        EXPECT_FALSE(pauseNode("btn_fb")->isVisible());

        click(pauseNode("btn_music_off"));
        EXPECT_FALSE(UserData::getSoundSwitch());
        EXPECT_EQ(m_audio->playingMusic(), "");
        EXPECT_TRUE(pauseNode("btn_music_on")->isVisible());
        EXPECT_FALSE(pauseNode("btn_music_off")->isVisible());

        // Reopening shows that the buttons are set from the stored switch on entry, not merely
        // left as the last click put them.
        pause().exit();
        pause().enter(c.mode);
        EXPECT_TRUE(pauseNode("btn_music_on")->isVisible());
        EXPECT_FALSE(pauseNode("btn_music_off")->isVisible());
        click(pauseNode("btn_music_on"));
        EXPECT_TRUE(UserData::getSoundSwitch());
        // Switching sound back on must start the music of the mode given to enter(), not whatever
        // played before.
        EXPECT_EQ(m_audio->playingMusic(), c.music);
        relaunch();
    }
}

TEST_F(PausePanelTest, ResumeAndHomeTellTheGameStateThenClose) {
    build();
    play(1);
    click(gameNode("btn_pause"));
    ASSERT_TRUE(GameManager::getInstance()->isPaused());
    click(pauseNode("btn_resume"));
    EXPECT_FALSE(GameManager::getInstance()->isPaused());
    EXPECT_FALSE(pause().isShown());

    // Resume closed the panel and lifted the pause, so the game is paused afresh before home is
    // tried; home ends the run instead of resuming it.
    click(gameNode("btn_pause"));
    click(pauseNode("btn_home"));
    EXPECT_TRUE(GameManager::getInstance()->isOver());
    EXPECT_FALSE(GameManager::getInstance()->isStarted());
    EXPECT_FALSE(pause().isShown());
}

} // namespace
} // namespace leveltest
