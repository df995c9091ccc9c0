/*
 * Drives the level list and its detail panel with touches, clicks and elapsed time, and checks
 * what they show, store and log. Stars and level tables are set up before enter(), because
 * entering is what brings rows, finished marks and the panel up to date with them. Tests that loop
 * over cases call build() at the start of a case and relaunch() at its end, so that one case's
 * screen does not carry into the next. Waits with run() stand between opening, closing or page
 * turning and the next step that depends on it.
 */
#include "screens/LevelLayerController.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PageView.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "play/GameStars.hpp"
#include "src/screens/LevelModeFixture.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace leveltest {
namespace {

using spotdiff::core::GameManager;
using spotdiff::data::GameData;
using spotdiff::play::GameStars;

// Twice this height is the x where the closed detail panel rests: 2 * 1334 = 2668, against 375
// when it is open.
constexpr float kWinHeight = 1334.f;

class LevelSelectTest : public LevelModeFixture {
protected:
    // Levels count from 1 and the item list from 0, so item(1) reads index 0 and item(60) index
    // 59.
    stage::ui::Button* item(int n) const {
        return level().getLevelItems().at(static_cast<std::size_t>(n - 1)).get();
    }

    // A press on an item with `moves` move events before its release.
    void press(int n, int moves) {
        stage::ui::Button* button = item(n);
        const Vec2 at = button->convertToWorldSpaceAR({0.f, 0.f});
        auto& dispatcher = stage::scene::Director::getInstance().getEventDispatcher();
        dispatcher.touchBegan(1, at);
        for (int i = 0; i < moves; ++i) {
            // The offset alternates between 0 and 1 in x, so three moves go 0, 1, 0. The touch
            // stays within one unit of its start, which leaves the number of move events as the
            // thing that tells a swipe from a press.
            dispatcher.touchMoved(1, at + Vec2{static_cast<float>(i % 2), 0.f});
        }
        dispatcher.touchEnded(1, at);
    }

    // The x of each page dot under the list, and which of them is lit (-1 for none).
    int litDot(std::size_t& dots) const {
        // The count doubles as the index of the dot being looked at: lit takes it before the
        // increment. With the third of eight dots lit, the result is 2 and dots ends at 8, so the
        // result compares directly with currentPage().
        dots = 0;
        int lit = -1;
        // The dots are siblings of the page view, mixed with other nodes, so they are picked out
        // by image name.
        for (const auto& child : levelNode("Page")->getParent()->getChildren()) {
            const auto* dot = dynamic_cast<const stage::scene::Sprite*>(child.get());
            if (dot && dot->getImageName().find("page_dot") != std::string::npos) {
                if (dot->getImageName().ends_with("page_dot_on.png")) {
                    lit = static_cast<int>(dots);
                }
                ++dots;
            }
        }
        return lit;
    }
    // A panel at rest off screen or partway through a slide does not count as open.
    bool detailOpen() const { return std::fabs(levelNode("finish_panel")->getPositionX() - 375.f) < 0.01f; }

    int currentPage() const { return level().getPageView()->getCurrentPageIndex(); }

    // A missing node or one that is not a sprite gives an empty name, so the comparison fails with
    // a message instead of crashing the test.
    static std::string frameOf(Node* node) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite ? sprite->getImageName() : "";
    }
};

TEST_F(LevelSelectTest, SixtyItemsOnEightPagesInLevelOrder) {
    build();
    level().enter();
    auto* pages = level().getPageView();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), 8);
    ASSERT_EQ(level().getLevelItems().size(), 60u);
    const float pageWidth = pages->getContentSize().width;
    for (int p = 0; p < 8; ++p) {
        const auto& children = pages->getPage(p)->getChildren();
        // Seven full pages hold 56 levels, which leaves four for the eighth.
        ASSERT_EQ(children.size(), p < 7 ? 8u : 4u) << "page " << p;
        for (std::size_t r = 0; r < children.size(); ++r) {
            EXPECT_FLOAT_EQ(children[r]->getPositionX(), pageWidth * 0.5f - 55.f);
            EXPECT_FLOAT_EQ(children[r]->getPositionY(), 1026.f - 138.f * static_cast<float>(r));
            auto* button = children[r]->getChildByName<stage::ui::Button>("level");
            ASSERT_NE(button, nullptr);
            // Pages and rows both count from 0: page 2, row 3 is level 2 * 8 + 3 + 1 = 20.
            const int levelNumber = p * 8 + static_cast<int>(r) + 1;
            EXPECT_EQ(button->getTag(), levelNumber);
            EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(button->getChildByName("level_num"))->getString(),
                      std::to_string(levelNumber));
            // An item has to let its touches through, so that a drag beginning on it can also turn
            // the page.
            EXPECT_FALSE(button->isSwallowTouches());
        }
    }
}

TEST_F(LevelSelectTest, StarRowsAndFinishedMarksFollowTheStoredStars) {
    // Level 1 gets five points where the others have kFour, and level 5 is left out of the table.
    // Three stars are then too few to finish level 1, while four finish level 2.
    const std::vector<Vec2> five = {{-200.f, 0.f}, {-100.f, 0.f}, {0.f, 0.f}, {100.f, 0.f}, {200.f, 0.f}};
    std::vector<LevelRecord> table = {{1, 1, five}, {2, 2, kFour}};
    for (int n = 3; n <= 60; ++n) {
        if (n != 5) {
            table.push_back({n, n, kFour});
        }
    }
    useTable(tableJson(table));
    build();
    UserData::setStarNum(1, 3);
    UserData::setStarNum(2, 4);
    // Stars stored for a level that the table lacks, to show that stars alone don't make it
    // finished.
    UserData::setStarNum(5, 4);
    level().enter();

    auto* row = dynamic_cast<GameStars*>(item(1)->getChildByTag(101));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getLocalZOrder(), 10);
    EXPECT_EQ(spritesShowing(row, "pic/star.png").size(), 3u);
    EXPECT_EQ(spritesShowing(row, "pic/star2.png").size(), 2u);
    EXPECT_FLOAT_EQ(row->getPositionX(), item(1)->getContentSize().width * 0.5f - 66.f);
    EXPECT_FLOAT_EQ(row->getPositionY(), item(1)->getContentSize().height * 0.5f);
    // The same formula without a node: 500 * 0.5 - 66 = 184.
    EXPECT_FLOAT_EQ(LevelLayerController::starRowX(500.f, 5), 250.f - 66.f);

    EXPECT_EQ(frameOf(item(1)->getChildByName("level_state")), "pic/btn_unfinish.png");
    EXPECT_EQ(frameOf(item(2)->getChildByName("level_state")), "pic/image_finish.png");
    EXPECT_FALSE(UserData::getLevelFinished(1));
    EXPECT_TRUE(UserData::getLevelFinished(2));
    // A level the table lacks has no row and nothing to finish.
    EXPECT_EQ(item(5)->getChildByTag(101), nullptr);
    EXPECT_FALSE(UserData::getLevelFinished(5));

    // Refreshing replaces rows; a replayed level shows unfinished again.
    UserData::setStarNum(2, 0);
    level().enter();
    // Counted by hand, since a lookup by tag returns one row and would hide a second one left by
    // the repeated enter().
    int rows = 0;
    for (const auto& child : item(1)->getChildren()) {
        rows += child->getTag() == 101 ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(frameOf(item(2)->getChildByName("level_state")), "pic/btn_unfinish.png");
    EXPECT_FALSE(UserData::getLevelFinished(2));
}

TEST_F(LevelSelectTest, APressOpensTheDetailUnlessItSwipes) {
    struct Case {
        int moves;
        bool opens;
    };
    // Up to two moves still count as a press; the third makes it a swipe.
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {8, false}};
    for (const Case& c : cases) {
        build();
        level().enter();
        // A level that the press does not touch: it must read 3 after a press that opens and stay
        // 9 after a swipe.
        GameData::getInstance()->setLevel(9);
        // Entering may log page lines of its own, so the count starts from the press.
        m_log.clear();
        press(3, c.moves);
        EXPECT_EQ(detailOpen(), c.opens) << c.moves << " moves";
        EXPECT_EQ(m_log.count("page"), c.opens ? 0 : 1) << c.moves << " moves";
        EXPECT_EQ(GameData::getInstance()->getLevel(), c.opens ? 3 : 9) << c.moves << " moves";
        relaunch();
    }
}

TEST_F(LevelSelectTest, DetailPanelOffersWhatTheLevelAllows) {
    build();
    UserData::setStarNum(2, 4);
    level().enter();
    struct Case {
        int level;
        bool finished;
    };
    // The second panel opens over the first without a close between them, so buttons, number and
    // star row all have to be replaced, not added to. Level 2 has its four stars and level 7 has
    // none.
    for (const Case c : {Case{2, true}, Case{7, false}}) {
        level().levelDetail(c.level);
        EXPECT_EQ(level().getSelectedLevel(), c.level);
        EXPECT_TRUE(detailOpen());
        EXPECT_EQ(levelNode("finish_panel/bg_go/btn_show")->isVisible(), c.finished) << c.level;
        EXPECT_EQ(levelNode("finish_panel/bg_go/btn_replay")->isVisible(), c.finished) << c.level;
        EXPECT_EQ(levelNode("finish_panel/bg_go/btn_start")->isVisible(), !c.finished) << c.level;
        EXPECT_EQ(dynamic_cast<stage::ui::TextAtlas*>(levelNode("finish_panel/bg_go/level_num"))->getString(),
                  std::to_string(c.level));
        auto* row = dynamic_cast<GameStars*>(levelNode("finish_panel/bg_go")->getChildByTag(102));
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->getPositionY(), 188.f);
        EXPECT_EQ(spritesShowing(row, "pic/star.png").size(), c.finished ? 4u : 0u);
    }
    int rows = 0;
    for (const auto& child : levelNode("finish_panel/bg_go")->getChildren()) {
        rows += child->getTag() == 102 ? 1 : 0;
    }
    EXPECT_EQ(rows, 1);

    // The panel gets time to settle before the click and again after it, because its resting
    // position is compared directly.
    run(0.35);
    click(levelNode("finish_panel/bg_go/btn_close"));
    run(0.35);
    EXPECT_FLOAT_EQ(levelNode("finish_panel")->getPositionX(), 2.f * kWinHeight);
    level().levelDetail(7);
    // Entering puts an open panel away at once: no time is run before the check.
    level().enter();
    EXPECT_FLOAT_EQ(levelNode("finish_panel")->getPositionX(), 2.f * kWinHeight);
}

TEST_F(LevelSelectTest, StartReplayAndReviewEnterTheLevelScreen) {
    struct Case {
        const char* button;
        GameMode mode;
        bool started;
        int interstitials;
        int starsAfter;
    };
    // Start and replay both begin a game and show one interstitial, but replay also wipes the
    // level's four stars. Review does neither and leaves the stars as they were.
    const Case cases[] = {
        {"btn_start", GameMode::LEVEL, true, 1, 4},
        {"btn_replay", GameMode::REPLAY, true, 1, 0},
        {"btn_show", GameMode::REVIEW, false, 0, 4},
    };
    for (const Case& c : cases) {
        build();
        // Set back for each case, so that the count covers this case's click alone.
        m_host.interstitials = 0;
        storeFound(4, "-150|120|-100|150", "120|150|-140|-100");
        UserData::setStarNum(4, 4);
        level().enter();
        level().levelDetail(4);
        Node* button = levelNode(std::string("finish_panel/bg_go/") + c.button);
        // Level 4 is finished, which hides the start button. Forcing it visible lets one setup
        // serve all three buttons.
        button->setVisible(true);
        run(0.35);
        click(button);
        EXPECT_FALSE(level().isShown()) << c.button;
        EXPECT_TRUE(game().isShown()) << c.button;
        EXPECT_EQ(game().getGameType(), c.mode) << c.button;
        EXPECT_EQ(GameData::getInstance()->getLevel(), 4) << c.button;
        EXPECT_EQ(GameManager::getInstance()->isStarted(), c.started) << c.button;
        EXPECT_EQ(m_host.interstitials, c.interstitials) << c.button;
        EXPECT_EQ(UserData::getStarNum(4), c.starsAfter) << c.button;
        relaunch();
    }
}

TEST_F(LevelSelectTest, TheDetailPanelStartsDecodingThePicturesTheLevelThenShows) {
    build();
    level().enter();
    level().levelDetail(4);
    // Keeping references to the first pair stops their addresses from being reused, so the
    // inequality after the next levelDetail() can't fail by chance.
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = level().getPicturesAhead();
    ASSERT_EQ(ahead.size(), 2u);
    // Another level's panel takes over; the first level's pictures are let go.
    level().levelDetail(5);
    ASSERT_EQ(level().getPicturesAhead().size(), 2u);
    EXPECT_NE(level().getPicturesAhead()[0]->name(), "");
    EXPECT_NE(level().getPicturesAhead()[0], ahead[0]);
    const std::vector<stage::RefPtr<stage::render::Texture>> held = level().getPicturesAhead();
    run(0.35);
    click(levelNode("finish_panel/bg_go/btn_start"));
    ASSERT_TRUE(game().isShown());
    // The level shows the very textures decoded ahead (its entry's clean-up kept them).
    ASSERT_TRUE(game().getPicTop() && game().getPicBottom());
    EXPECT_EQ(game().getPicTop()->getTexture(), held[0].get());
    EXPECT_EQ(game().getPicBottom()->getTexture(), held[1].get());
    // Closing a panel lets its pictures go.
    level().enter();
    level().levelDetail(6);
    run(0.35);
    click(levelNode("finish_panel/bg_go/btn_close"));
    EXPECT_TRUE(level().getPicturesAhead().empty());
}

// Each arrow shows only where there is a page on its side, so none leads nowhere.
TEST_F(LevelSelectTest, ArrowsTurnPagesWithinTheList) {
    build();
    level().enter();
    m_audio->clearCalls();
    EXPECT_FALSE(levelNode("btn_left")->isVisible());
    EXPECT_TRUE(levelNode("btn_right")->isVisible());
    // A hidden arrow must ignore the click: the page stays at 0 and no button sound plays.
    click(levelNode("btn_left"));
    EXPECT_EQ(currentPage(), 0);
    EXPECT_EQ(effectCount("snd_btn.mp3"), 0);
    // Nine clicks for seven possible turns. The seventh reaches page 7 and hides the right arrow,
    // so clicks eight and nine do nothing, and the sound count below is 7.
    for (int i = 1; i <= 9; ++i) {
        click(levelNode("btn_right"));
        run(0.4);
        EXPECT_TRUE(levelNode("btn_left")->isVisible());
        EXPECT_EQ(levelNode("btn_right")->isVisible(), i < 7) << "on page " << currentPage();
        std::size_t dots = 0;
        EXPECT_EQ(litDot(dots), currentPage());
        EXPECT_EQ(dots, 8u);
    }
    EXPECT_EQ(currentPage(), 7);
    EXPECT_EQ(effectCount("snd_btn.mp3"), 7);
    EXPECT_EQ(m_log.count("page:7"), 1);
    EXPECT_EQ(m_log.count("page:1"), 1);
    // The page survives leaving and coming back.
    level().exit();
    level().enter();
    EXPECT_EQ(currentPage(), 7);
}

// A table of fewer levels (a level pack) keeps only the pages that list one of them; the arrows stop
// at the last of those.
TEST_F(LevelSelectTest, OnlyPagesListingALevelOfTheTableAreBuilt) {
    struct Case {
        const char* table;
        std::vector<int> levels;
        // Tag of the first item on each page built, and that page's item count.
        std::vector<std::pair<int, std::size_t>> pages;
        // A right arrow on the first page, a left one on the last: only when there are two pages.
        bool arrows;
    };
    // Items come in blocks of eight levels, and a block is kept whole if the table has one of its
    // levels. Levels 17 and 24 share the block 17 to 24; block 9 to 16 has none and is dropped, so
    // the second page built begins at tag 17. Level 60 alone keeps the short last block, 57 to 60.
    const Case cases[] = {
        {"a pack of three", {1, 2, 3}, {{1, 8}}, false},
        {"levels on the first and third pages", {1, 17, 24}, {{1, 8}, {17, 8}}, true},
        {"only the last level", {60}, {{57, 4}}, false},
        {"no level", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::vector<LevelRecord> table;
        for (const int n : c.levels) {
            table.push_back({n, n, kFour});
        }
        useTable(tableJson(table));
        build();
        level().enter();
        auto* pages = level().getPageView();
        ASSERT_EQ(pages->getPageCount(), static_cast<int>(c.pages.size()));
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const auto& entries = pages->getPage(static_cast<int>(p))->getChildren();
            ASSERT_EQ(entries.size(), c.pages[p].second) << "page " << p;
            EXPECT_EQ(entries[0]->getChildByName("level")->getTag(), c.pages[p].first) << "page " << p;
        }
        EXPECT_FALSE(levelNode("btn_left")->isVisible());
        EXPECT_EQ(levelNode("btn_right")->isVisible(), c.arrows);
        // More clicks than any case has pages, so the list is pushed against its end.
        for (int i = 0; i < 9; ++i) {
            click(levelNode("btn_right"));
            run(0.4);
        }
        // The size is made an int before the subtraction, so an empty table gives -1, which is
        // raised to 0, and not a huge unsigned value.
        EXPECT_EQ(currentPage(), std::max(0, static_cast<int>(c.pages.size()) - 1));
        EXPECT_EQ(levelNode("btn_left")->isVisible(), c.arrows);
        EXPECT_FALSE(levelNode("btn_right")->isVisible());
        relaunch();
    }
}

TEST_F(LevelSelectTest, BackLeavesForHomeWithAPacedInterstitial) {
    build();
    level().enter();
    click(levelNode("btn_back"));
    EXPECT_FALSE(level().isShown());
    EXPECT_EQ(m_host.interstitials, 1);
    // Coming straight back and leaving again falls within the pacing: the log gains a second
    // entry, but the interstitial count stays at 1.
    level().enter();
    click(levelNode("btn_back"));
    EXPECT_EQ(m_host.interstitials, 1);
    EXPECT_EQ(m_log.count("adtime-->"), 2);
}

} // namespace
} // namespace leveltest
