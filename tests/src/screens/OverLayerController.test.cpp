/*
 * Drives the panel that closes a relay run, through the real relay controller, and checks what it
 * shows, when it requests ads and where its buttons lead. Some tests open the panel directly with
 * enter(score); others play a run to its end, by gotoOver() or by ticking its time away, so that
 * the score arrives from the relay side. The stored best score, the game manager's state and the
 * virtual clock are shared between the two controllers, so tests set the best score before the run
 * or opening that reads it.
 */
#include "screens/OverLayerController.hpp"

#include "RelayFixture.hpp"
#include "data/UserData.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "platform/Advertisement.hpp"

#include <gtest/gtest.h>

namespace relaytest {
namespace {

using spotdiff::core::GameManager;
using spotdiff::data::UserData;

class OverPanel : public RelayFixture {
protected:
    // The base set-up installs the level table before build() creates the layers, so a test body
    // starts with both controllers wired and the panel closed.
    void SetUp() override {
        RelayFixture::SetUp();
        build();
    }
    std::string text(const char* name) const {
        return dynamic_cast<stage::ui::TextAtlas*>(overNode(name))->getString();
    }
};

TEST_F(OverPanel, RankIsHiddenAndAgainAndHomeSitEightyHigherThanLaidOut) {
    // A second copy of the layout that no controller has touched gives the baseline; a button laid
    // out at y must be found at exactly y + 80, with x unchanged.
    auto pristine = stage::ui::LayoutReader::createNodeWithFile("OverLayer.csb");
    ASSERT_TRUE(pristine);
    EXPECT_FALSE(overNode("btn_rank")->isVisible());
    for (const char* name : {"btn_again", "btn_home"}) {
        const Vec2 laidOut = pristine->getChildByName(name)->getPosition();
        EXPECT_EQ(overNode(name)->getPosition(), Vec2(laidOut.x, laidOut.y + 80)) << name;
    }
}

TEST_F(OverPanel, ShowsTheScoreAndTheStoredBest) {
    // The best is above the score passed in, so the two labels must differ: 4 for this run and 17
    // from the store.
    UserData::setBestScore(17);
    m_over.enter(4);
    EXPECT_TRUE(m_over.isShown());
    EXPECT_EQ(text("score"), "4");
    EXPECT_EQ(text("best_score"), "17");
    const stage::Size win = OverLayerController::winSize();
    EXPECT_EQ(m_overNode->getPosition(), Vec2(win.width / 2, win.height / 2));
}

TEST_F(OverPanel, ARecordRunShowsTheSameNumberTwice) {
    UserData::setBestScore(1);
    startRunAndWait();
    // Copied before the first touch, so both touches aim at differences that were open at the
    // start, however the controller's own list changes as they are found.
    const std::vector<Vec2> open = m_relay.getRemaining();
    ASSERT_GE(open.size(), 2u);
    m_relay.onTouch(touchAt(open[0]));
    m_relay.onTouch(touchAt(open[1]));
    ASSERT_EQ(m_relay.getScore(), 2);
    // With a stored best of 1 and two finds, the best label must already read 2 when the panel
    // opens, so the record has to be taken before the labels are filled.
    m_relay.gotoOver();
    EXPECT_EQ(text("score"), "2");
    EXPECT_EQ(text("best_score"), "2");
}

TEST_F(OverPanel, PraiseNeedsAScoreAndTheBadgeANewBest) {
    struct Case {
        int bestBefore;
        int finds;
        const char* title;
        bool newBest;
    };
    // The title depends on the score alone, the badge on beating the old best: 2 against 1 earns
    // both, 2 against 2 only the praise, and 0 against 0 neither.
    const Case cases[] = {
        {1, 2, "ui/title_result.png", true},     // beaten
        {2, 2, "ui/title_result.png", false},    // only matched
        {5, 1, "ui/title_result.png", false},    // below the best
        {0, 0, "ui/title_try_again.png", false}, // nothing found: no praise, no record
    };
    for (const Case& c : cases) {
        // Labels a failure with the case: best 1 with 2 finds reads 12, best 5 with 1 find reads
        // 51.
        SCOPED_TRACE(c.bestBefore * 10 + c.finds);
        UserData::setBestScore(c.bestBefore);
        startRunAndWait();
        const std::vector<Vec2> open = m_relay.getRemaining();
        ASSERT_GE(open.size(), static_cast<std::size_t>(c.finds));
        for (int i = 0; i < c.finds; ++i) {
            m_relay.onTouch(touchAt(open[static_cast<std::size_t>(i)]));
        }
        m_relay.gotoOver();
        EXPECT_EQ(dynamic_cast<stage::scene::Sprite*>(overNode("bg_result/title"))->getSpriteFrameName(),
                  c.title);
        EXPECT_EQ(overNode("new_best")->isVisible(), c.newBest);
        // The controllers are built once for all cases, so the panel is closed before the next run
        // starts.
        m_over.exit();
    }
}

TEST_F(OverPanel, PacesItsInterstitialsOnItsOwnClock) {
    const long sharedClock = spotdiff::platform::AdClock::getInstance()->lastRequest();
    const struct {
        double wait;
        // Waits add up until a request goes out: after the first, 30 s and then 40 s are too early
        // and 41 s is enough; the count restarts there, so 40 s is again refused and 41 s
        // accepted. The gap must therefore exceed 40 s.
        bool requests;
    } openings[] = {{0, true}, {30, false}, {10, false}, {1, true}, {40, false}, {1, true}};
    for (const auto& o : openings) {
        m_clock.advance(o.wait);
        const int before = m_host.interstitials;
        m_log.clear();
        m_over.enter(0);
        EXPECT_EQ(m_host.interstitials - before, o.requests ? 1 : 0) << "after " << o.wait;
        ASSERT_EQ(m_log.count("adtime-->"), 1);
        m_over.exit();
    }
    // The panel keeps its own time of last request; the clock shared through AdClock must read the
    // same as before the openings.
    EXPECT_EQ(spotdiff::platform::AdClock::getInstance()->lastRequest(), sharedClock);
}

TEST_F(OverPanel, LogsTheSecondsSinceItsLastRequest) {
    m_over.enter(0);
    // Before any request the last time counts as zero, so the first logged gap is the whole time
    // of day in seconds; after that request, 25 s on the clock logs as 25.
    const long first = static_cast<long>(m_clock.timeOfDay().seconds);
    EXPECT_EQ(m_log.count("adtime-->" + std::to_string(first)), 1);
    m_clock.advance(25);
    m_log.clear();
    m_over.enter(0);
    EXPECT_EQ(m_log.lines(), (std::vector<std::string>{"adtime-->25"}));
}

TEST_F(OverPanel, AgainStartsANewRunWithoutPassingHome) {
    startRunAndWait();
    // A run starts with 90 on its clock, so 90 play ticks use it up and open the panel.
    tick(90);
    ASSERT_TRUE(m_over.isShown());
    // Forgets the sounds of the finished run, so the counts below cover only what the click
    // causes.
    m_audio->clearCalls();
    click(overNode("btn_again"));
    EXPECT_FALSE(m_over.isShown());
    EXPECT_TRUE(m_relay.onEnter());
    EXPECT_EQ(m_relay.getTime(), 90);
    EXPECT_EQ(m_relay.getScore(), 0);
    EXPECT_TRUE(GameManager::getInstance()->isStarted());
    EXPECT_TRUE(GameManager::getInstance()->isPaused());
    EXPECT_EQ(effectCount("snd_btn.mp3"), 1);
    EXPECT_EQ(effectCount("snd_go.mp3"), 1);
    EXPECT_TRUE(m_audio->namesOf(Op::PlayMusic).empty());
    // Half a second is still inside the count-down; the further 1.6 s bring the total to 2.1 s,
    // the wait startRunAndWait() uses, and the pause must be lifted by then.
    run(0.5);
    EXPECT_TRUE(m_relay.isCountingDown());
    run(1.6);
    EXPECT_FALSE(GameManager::getInstance()->isPaused());
}

TEST_F(OverPanel, TheNextRunsFirstPairDecodesWhileThePanelShowsAndGoesWithIt) {
    startRunAndWait();
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());
    tick(90);
    ASSERT_TRUE(m_over.isShown());
    // Holding references keeps both textures alive after the controller empties its list, so the
    // pointer comparison after the click is against a live object.
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = m_relay.getRunPicturesAhead();
    ASSERT_EQ(ahead.size(), 2u);
    click(overNode("btn_again"));
    EXPECT_EQ(picture(true)->getTexture(), ahead[0].get());
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());

    // The second run must get past its count-down before the ticks can end it; this time home is
    // chosen, and the waiting pair must be dropped unused.
    run(2.1);
    tick(90);
    ASSERT_EQ(m_relay.getRunPicturesAhead().size(), 2u);
    click(overNode("btn_home"));
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());
}

TEST_F(OverPanel, HomeClosesThePanelAndGoesBackHome) {
    startRunAndWait();
    tick(90);
    click(overNode("btn_home"));
    EXPECT_FALSE(m_over.isShown());
    EXPECT_FALSE(GameManager::getInstance()->isStarted());
    EXPECT_TRUE(GameManager::getInstance()->isOver());
}

TEST_F(OverPanel, WithoutALayerNothingHappens) {
    OverLayerController over;
    // A separate controller with a null layer, not the fixture's: entering and leaving must do
    // nothing and leave it reported as not shown.
    over.regLayer(nullptr);
    over.enter(3);
    over.exit();
    EXPECT_FALSE(over.isShown());
}

} // namespace
} // namespace relaytest
