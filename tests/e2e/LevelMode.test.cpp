/*
 * Drives the level mode from outside: each test writes a script of taps, clicks, waits and dumps,
 * runs the game on it and checks the records that come back. Picture coordinates come from the
 * level records and become screen points through the geometry that probe() returns for a window
 * shape. Dumps are numbered from zero in script order and also cut the log and audio records into
 * spans, so adding or moving a dump shifts the indices its checks rely on. Saved progress goes to
 * the TempDir handed to the run, and reusing that directory is what stands for a restart.
 */
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using e2e::runGame;
using e2e::RunResult;
using e2e::TempDir;
using namespace e2e::level;

// What happened between the n-th and the (n+1)-th dump (n = -1: before the first).
struct Span {
    int logs(const RunResult& r, const std::string& text, int n) const { return between(r, "log", text, n); }
    // Walks the records in output order and counts matches while the latest dump seen is number n.
    // With n = 0 that means after the first dump and before the second; if no later dump follows,
    // the span runs to the end of the output. An n beyond the last dump gives 0.
    static int between(const RunResult& r, const char* key, const std::string& value, int n) {
        // Index of the latest dump seen; starting at -1 puts everything ahead of the first dump
        // into span -1.
        int dumps = -1;
        int found = 0;
        for (const auto& d : r.objects) {
            if (!d->IsObject()) {
                continue;
            }
            // A dump record only moves the boundary and is not counted itself, whatever other
            // members it has.
            if (d->HasMember("dump")) {
                ++dumps;
                continue;
            }
            if (dumps == n && d->HasMember(key)) {
                const auto& v = (*d)[key];
                // Audio records are matched by their "file" member, not by the value under
                // "audio", so different operations on one file all count. Under other keys the
                // value must be a string equal to the whole text; part of a longer log line does
                // not match.
                const bool match = std::string(key) == "audio"
                                       ? d->HasMember("file") && value == (*d)["file"].GetString()
                                       : v.IsString() && value == v.GetString();
                found += match ? 1 : 0;
            }
        }
        return found;
    }
};

// The path starts at the root of the n-th dump, so this suits full dumps. After a dump of one
// named node the tests call e2e::dumpPath on r.nth() instead, with a path relative to that node.
const rapidjson::Value* dumpAt(const RunResult& r, std::size_t n, const std::string& path) {
    return e2e::dumpPath(r.nth("dump", n), path);
}

std::string textOf(const rapidjson::Value* node) {
    return node && node->HasMember("text") ? (*node)["text"].GetString() : "<none>";
}

// Saved coordinates are compared as text, so the expected value needs the same seven decimals as
// the stored one: 12.5 becomes "12.5000000".
std::string fixed7(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7f", v);
    return buffer;
}

// Pins the hit area as a square whose edge is outside: an offset of exactly 40 on one axis misses,
// while 39 on both axes hits. That corner lies about 55 units from the centre, so a circular test
// of radius 40 would fail here.
TEST(LevelMode, JudgesFindsRepeatsAndMissesWithTheFortyUnitSquare) {
    const Geometry g = probe();
    const Point q = record(1).positions.at(0);
    TempDir data;
    // Two misses, one on each picture, then the find, all ahead of dump 0. The repeat falls
    // between dumps 0 and 1, which lets the checks tell its records from those of the first find.
    const std::string script = kToLevels + startLevel(g, 1) + tap(g.at({q.x + 40.f, q.y})) +
                               tap(g.at({q.x, q.y - 40.f}, false)) + tap(g.at({q.x + 39.f, q.y + 39.f})) +
                               "wait 0.2\ndump\n" + tap(g.at({q.x - 10.f, q.y + 5.f}, false)) +
                               "wait 2.5\ndump\nuserdata\n";
    const auto r = runGame(script, data.str());
    ASSERT_EQ(r.exitCode, 0);

    EXPECT_EQ(Span::between(r, "log", "点错了", -1), 2);
    EXPECT_EQ(Span::between(r, "audio", "snd_wrong.mp3", -1), 2);
    EXPECT_EQ(Span::between(r, "audio", "find.mp3", -1), 1);
    EXPECT_EQ(r.countString("log", "stars-->0"), 1u);
    // The repeat on the bottom picture: its log line and nothing else.
    EXPECT_EQ(Span::between(r, "log", "已经找出该点了", 0), 1);
    EXPECT_EQ(Span::between(r, "audio", "find.mp3", 0), 0);
    EXPECT_EQ(Span::between(r, "audio", "snd_wrong.mp3", 0), 0);

    const auto* top = pictureIn(dumpAt(r, 0, "GameLayer/box_top"));
    const auto* bottom = pictureIn(dumpAt(r, 0, "GameLayer/box_bottom"));
    EXPECT_EQ(countImage(top, "pic/image_yes.png"), 1);
    EXPECT_EQ(countImage(bottom, "pic/image_yes.png"), 1);
    // The star is read from dump 1, after the 2.5 second wait, because it reaches the bar some
    // time after the find.
    EXPECT_EQ(countImage(starBar(dumpAt(r, 1, "GameLayer")), "pic/star.png"), 1);
    EXPECT_EQ(userInt(r, "user_data_level_stars_1"), 1);
    // The stored position is the record's own, not the touch point: the tap landed 39 units away
    // on both axes, yet q itself is expected.
    EXPECT_EQ(userText(r, "user_pos_found_x_1"), fixed7(q.x));
    EXPECT_EQ(userText(r, "user_pos_found_y_1"), fixed7(q.y));
}

// Dump 0 shows the panel right after solving, dump 1 shows it five seconds later, and dump 2 shows
// the level that the next button built.
TEST(LevelMode, SolvingShowsTheResultPanelAndNextMovesOn) {
    const Geometry g = probe();
    const LevelRecord& one = record(1);
    const int n = static_cast<int>(one.positions.size());
    TempDir data;
    const std::string script = kToLevels + startLevel(g, 1) + findAll(g, 1) + "dump\nwait 5\ndump\n" +
                               "click GameLayer/panel_over/bg_over/btn_next\nwait 0.3\ndump\nuserdata\n";
    const auto r = runGame(script, data.str());
    ASSERT_EQ(r.exitCode, 0);

    const auto* panel = dumpAt(r, 0, "GameLayer/panel_over");
    ASSERT_NE(panel, nullptr);
    // 375 is the middle of the 750 unit wide layout. A hidden panel is parked beyond 750, which is
    // how the other checks recognise one that is closed.
    EXPECT_FLOAT_EQ((*panel)["pos"][0].GetFloat(), 375.f);
    const auto* bgOver = dumpAt(r, 0, "GameLayer/panel_over/bg_over");
    // The star row is looked up by its tag, 103. With no difference left, all n places hold the
    // full star image and none the empty one.
    const auto* row = childWithTag(bgOver, 103);
    EXPECT_EQ(countImage(row, "pic/star.png"), n);
    EXPECT_EQ(countImage(row, "pic/star2.png"), 0);
    EXPECT_EQ(textOf(dumpAt(r, 0, "GameLayer/panel_over/bg_over/level_num")), "1");
    EXPECT_EQ(countImage(starBar(dumpAt(r, 0, "GameLayer")), "pic/star.png"), n);
    EXPECT_EQ(Span::between(r, "audio", "snd_levelup.mp3", -1), 1);
    EXPECT_EQ(Span::between(r, "audio", "snd_addstar.mp3", -1), n);

    // The panel stays until a button is pressed.
    EXPECT_FLOAT_EQ((*dumpAt(r, 1, "GameLayer/panel_over"))["pos"][0].GetFloat(), 375.f);

    EXPECT_EQ(userInt(r, "user_data_level"), 2);
    EXPECT_EQ((*pictureIn(dumpAt(r, 2, "GameLayer/box_top")))["image"].GetString(),
              "1-" + std::to_string(record(2).picId) + ".jpg");
    EXPECT_GT((*dumpAt(r, 2, "GameLayer/panel_over"))["pos"][0].GetFloat(), 750.f);
    // The next level must start with an empty star bar, although the previous one had just been
    // filled.
    EXPECT_EQ(countImage(starBar(dumpAt(r, 2, "GameLayer")), "pic/star.png"), 0);
}

TEST(LevelMode, OnceEveryDifferenceIsFoundTouchesMiss) {
    // Before the last star lands the result panel is not up yet, so the pictures still take touches.
    const Geometry g = probe();
    const LevelRecord& one = record(1);
    TempDir data;
    std::string script = kToLevels + startLevel(g, 1);
    for (const Point& q : one.positions) {
        script += tap(g.at(q));
    }
    // The dump separates the finds from the two extra touches. Both hit differences that are
    // already marked, one on each picture, and there is no wait before them, so they arrive ahead
    // of the panel.
    script +=
        "dump\n" + tap(g.at(one.positions[0])) + tap(g.at(one.positions[1], false)) + "wait 2.5\nuserdata\n";
    const auto r = runGame(script, data.str());
    ASSERT_EQ(r.exitCode, 0);
    const int n = static_cast<int>(one.positions.size());
    EXPECT_EQ(countImage(pictureIn(dumpAt(r, 0, "GameLayer/box_top")), "pic/image_yes.png"), n);
    // With everything found, a touch on a marked difference is judged as a miss and not as a
    // repeat: two miss lines, two wrong sounds and no repeat line. The saved star count stays at
    // n.
    EXPECT_EQ(Span::between(r, "log", "点错了", 0), 2);
    EXPECT_EQ(Span::between(r, "audio", "snd_wrong.mp3", 0), 2);
    EXPECT_EQ(Span::between(r, "log", "已经找出该点了", 0), 0);
    EXPECT_EQ(userInt(r, "user_data_level_stars_1"), n);
}

// Level 60 is the last one, so next wraps to level 1 both in the picture shown and in the saved
// level number. The bottom picture uses the same name with an "a" before the extension.
TEST(LevelMode, NextOnLevelSixtyBuildsLevelOne) {
    const Geometry g = probe();
    TempDir data;
    const auto r = runGame(kToLevels + startLevel(g, 60) + "dump\n" + findAll(g, 60) +
                               "click GameLayer/panel_over/bg_over/btn_next\nwait 0.3\ndump\nuserdata\n",
                           data.str());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ((*pictureIn(dumpAt(r, 0, "GameLayer/box_top")))["image"].GetString(),
              "1-" + std::to_string(record(60).picId) + ".jpg");
    EXPECT_EQ((*pictureIn(dumpAt(r, 1, "GameLayer/box_bottom")))["image"].GetString(),
              "1-" + std::to_string(record(1).picId) + "a.jpg");
    EXPECT_EQ(userInt(r, "user_data_level"), 1);
    EXPECT_EQ(userInt(r, "user_data_level_stars_60"), static_cast<int>(record(60).positions.size()));
}

TEST(LevelMode, ThreeFindsSurviveLeavingAndARestart) {
    const Geometry g = probe();
    const LevelRecord& one = record(1);
    // Three finds must leave the level unfinished, otherwise the result panel would come up and
    // the way back would differ.
    ASSERT_GE(one.positions.size(), 4u);
    TempDir data;
    std::string script = kToLevels + startLevel(g, 1);
    for (int i = 0; i < 3; ++i) {
        script += tap(g.at(one.positions[static_cast<std::size_t>(i)])) + "wait 0.1\n";
    }
    // The wait lets the stars land before leaving. Dump 0 is then level selection and dump 1 the
    // re-entered level; the tap after it hits an old find, which must be logged as a repeat.
    script += "wait 2.5\n" + kBackToLevels + "dump\n" + startLevel(g, 1) + "dump\n" +
              tap(g.at(one.positions[1], false)) + "wait 0.1\nuserdata\n";
    const auto first = runGame(script, data.str());
    ASSERT_EQ(first.exitCode, 0);

    // The item's star row in level selection.
    const auto* page = dumpAt(first, 0, "LevelLayer/Page");
    // First page, first row, first item: level 1. The row tagged 101 holds three full stars, and
    // empty ones fill the remaining places.
    const auto& item = (*page)["children"][0]["children"][0]["children"][0];
    const auto* itemRow = childWithTag(e2e::dumpPath(&item, "level"), 101);
    EXPECT_EQ(countImage(itemRow, "pic/star.png"), 3);
    EXPECT_EQ(countImage(itemRow, "pic/star2.png"), static_cast<int>(one.positions.size()) - 3);

    for (const char* box : {"GameLayer/box_top", "GameLayer/box_bottom"}) {
        EXPECT_EQ(countImage(pictureIn(dumpAt(first, 1, box)), "pic/image_yes.png"), 3) << box;
    }
    EXPECT_EQ(countImage(starBar(dumpAt(first, 1, "GameLayer")), "pic/star.png"), 3);
    EXPECT_EQ(Span::between(first, "log", "已经找出该点了", 1), 1);
    EXPECT_EQ(userInt(first, "user_data_level_stars_1"), 3);

    // A second process on the same data directory has only the saved files to restore the marks
    // and stars from.
    const auto second = runGame(kToLevels + startLevel(g, 1) + "dump\n", data.str());
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(countImage(pictureIn(dumpAt(second, 0, "GameLayer/box_bottom")), "pic/image_yes.png"), 3);
    EXPECT_EQ(countImage(starBar(dumpAt(second, 0, "GameLayer")), "pic/star.png"), 3);
}

// Follows level 2 from finished through review to replay. The dumps are 0 selection, 1 detail
// panel, 2 review, 3 replayed level and 4 selection again; userdata is written twice, once inside
// the replay and once after leaving it.
TEST(LevelMode, FinishedLevelsCanBeReviewedAndReplayed) {
    const Geometry g = probe();
    const int n = static_cast<int>(record(2).positions.size());
    TempDir data;
    const std::string script =
        kToLevels + startLevel(g, 2) + findAll(g, 2) +
        "click GameLayer/panel_over/bg_over/btn_close\nwait 0.3\n" + "dump LevelLayer\n" + openDetail(g, 2) +
        "dump LevelLayer/finish_panel\n" +
        "click LevelLayer/finish_panel/bg_go/btn_show\nwait 0.3\ndump GameLayer\n" +
        tap(g.at(record(2).positions[0])) + tap(g.at({0.f, 0.f}, false)) + "wait 2.5\n" + kBackToLevels +
        openDetail(g, 2) +
        "click LevelLayer/finish_panel/bg_go/btn_replay\nwait 0.3\ndump GameLayer\nuserdata\n" +
        kBackToLevels + "dump LevelLayer\nuserdata\n";
    const auto r = runGame(script, data.str());
    ASSERT_EQ(r.exitCode, 0);

    // Returns the state image of an item in the first row of the first page. The index counts from
    // zero, so 1 is level 2 and 0 is the untouched level 1 used for contrast.
    auto itemOf = [&](std::size_t dump, int row) {
        const auto* page = e2e::dumpPath(r.nth("dump", dump), "Page");
        return e2e::dumpPath(&(*page)["children"][0]["children"][0]["children"][row], "level/level_state");
    };
    EXPECT_STREQ((*itemOf(0, 1))["image"].GetString(), "pic/image_finish.png");
    EXPECT_STREQ((*itemOf(0, 0))["image"].GetString(), "pic/btn_unfinish.png");

    const auto* detail = r.nth("dump", 1);
    EXPECT_TRUE((*e2e::dumpPath(detail, "bg_go/btn_show"))["visible"].GetBool());
    EXPECT_TRUE((*e2e::dumpPath(detail, "bg_go/btn_replay"))["visible"].GetBool());
    EXPECT_FALSE((*e2e::dumpPath(detail, "bg_go/btn_start"))["visible"].GetBool());

    // Review: every mark, no tip button, and touches judge nothing.
    const auto* review = r.nth("dump", 2);
    EXPECT_EQ(countImage(pictureIn(e2e::dumpPath(review, "box_top")), "pic/image_yes.png"), n);
    EXPECT_FALSE((*e2e::dumpPath(review, "model_level/btn_show"))["visible"].GetBool());
    // One tap hits a known difference and the other the picture's origin. If review judged
    // touches, they would leave a repeat line or a miss line in this span.
    EXPECT_EQ(Span::between(r, "log", "点错了", 2), 0);
    EXPECT_EQ(Span::between(r, "log", "已经找出该点了", 2), 0);
    EXPECT_EQ(Span::between(r, "audio", "find.mp3", 2), 0);

    // Replay: a clean level, and selection shows it unfinished again.
    EXPECT_EQ(countImage(pictureIn(e2e::dumpPath(r.nth("dump", 3), "box_top")), "pic/image_yes.png"), 0);
    // Replay wipes the saved progress at once: the first userdata, written while the level is
    // still open, already has no stars and no found positions.
    EXPECT_EQ(userInt(r, "user_data_level_stars_2", 0), 0);
    EXPECT_EQ(userText(r, "user_pos_found_x_2", 0), "");
    EXPECT_STREQ((*itemOf(4, 1))["image"].GetString(), "pic/btn_unfinish.png");
    EXPECT_EQ(userInt(r, "user_data_level_finish_2", 1), 0);
}

// The count runs from 90 in whole seconds of play. After 1.01 s it shows 89, and after 49.01 s 41;
// the 30 s pause changes nothing, and 1.01 s more gives 40. Another 38 s leads to 2, then 1, and
// the next second hides the badge. The extra hundredths keep each dump just past a tick.
TEST(LevelMode, FreeTipCountsDownOncePerSecondOfPlayAndPausingHoldsIt) {
    const Geometry g = probe();
    TempDir data;
    const std::string badge = "dump GameLayer/model_level/image_tip\n";
    const auto r = runGame(kToLevels + startLevel(g, 1) + "wait 1.01\n" + badge + "wait 48\n" + badge +
                               "click GameLayer/btn_pause\nwait 30\n" + badge +
                               "click PauseLayer/btn_resume\nwait 1.01\n" + badge + "wait 38\n" + badge +
                               "wait 1\n" + badge + "wait 1\n" + badge + "wait 5\n",
                           data.str());
    ASSERT_EQ(r.exitCode, 0);
    // The dumped node is the badge itself, so "num" is looked up directly below it.
    auto text = [&](std::size_t n) { return textOf(e2e::dumpPath(r.nth("dump", n), "num")); };
    auto shown = [&](std::size_t n) { return (*r.nth("dump", n))["visible"].GetBool(); };
    EXPECT_EQ(text(0), "89/");
    EXPECT_EQ(text(1), "41/");
    EXPECT_EQ(text(2), "41/") << "paused";
    EXPECT_EQ(text(3), "40/");
    EXPECT_EQ(text(4), "2/");
    EXPECT_EQ(text(5), "1/");
    EXPECT_TRUE(shown(5));
    EXPECT_FALSE(shown(6));
    // The sound belongs to the second in which the badge disappears. The total below also covers
    // the final five seconds, so it must not play again.
    EXPECT_EQ(Span::between(r, "audio", "snd_freetip.mp3", 5), 1);
    EXPECT_EQ(audioCount(r, "effect", "snd_freetip.mp3"), 1);
}

// A press has three outcomes: use the free tip after 90 seconds of play, only log that no video is
// available, or slide in the video offer. 91 seconds is just past the count-down and 10 is well
// inside it.
TEST(LevelMode, TipButtonUsesTheFreeTipOrOffersAVideo) {
    const Geometry g = probe();
    struct Case {
        const char* name;
        const char* video;
        double played;
        // Serves as both the expected "Use Tip" lines and the expected stars, since a used tip
        // finds one difference.
        int tips;
        int noVideo;
        bool panel;
    };
    const Case cases[] = {
        {"free tip ready", "off", 91, 1, 0, false},
        {"count-down running, no video", "off", 10, 0, 1, false},
        {"count-down running, video", "on", 10, 0, 0, true},
    };
    for (const Case& c : cases) {
        TempDir data;
        const auto r =
            runGame(kToLevels + startLevel(g, 1) + "wait " + std::to_string(c.played) +
                        "\nclick GameLayer/model_level/btn_show\nwait 2.5\ndump VideoLayer\nuserdata\n",
                    data.str(), std::string("--video ") + c.video);
        ASSERT_EQ(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.countString("log", "Use Tip"), static_cast<std::size_t>(c.tips)) << c.name;
        EXPECT_EQ(userInt(r, "user_data_level_stars_1", 0, 0), c.tips) << c.name;
        EXPECT_EQ(r.countString("log", "#################### no video"), static_cast<std::size_t>(c.noVideo))
            << c.name;
        const float x = (*r.nth("dump"))["pos"][0].GetFloat();
        // Turns the panel position into a yes or no, so that one line covers both the open and the
        // closed expectation.
        EXPECT_EQ(std::fabs(x - 375.f) < 0.01f, c.panel) << c.name;
    }
}

// The reward is granted once the video is reported closed, and it is not lost if the reward view
// is dismissed: the next press of the tip button spends it without playing another video.
TEST(LevelMode, VideoPanelRewardsOnlyAClosedVideo) {
    const Geometry g = probe();
    const std::string open =
        kToLevels + startLevel(g, 1) + "wait 5\nclick GameLayer/model_level/btn_show\nwait 0.2\n";
    struct Case {
        const char* name;
        std::string steps;
        int tips;
        // Using a tip restarts the count at 90, so 1.2 s later the badge shows 89. Closing the
        // offer leaves the count alone: after about five seconds it shows 85.
        std::string badgeAfter;
    };
    // Each case's steps must contain exactly one dump, because the badge and the panel are read
    // afterwards as dumps 1 and 2.
    const Case cases[] = {
        {"reward taken",
         "click VideoLayer/Panel_video/btn_video\nwait 0.2\nvideo closed\nwait 0.2\n"
         "dump VideoLayer\nclick VideoLayer/Panel_chaozhao/btn_cz\nwait 1.2\n",
         1, "89/"},
        {"reward kept for the next press",
         "click VideoLayer/Panel_video/btn_video\nwait 0.2\nvideo closed\nwait 0.2\n"
         "dump VideoLayer\nclick VideoLayer/Panel_chaozhao/btn_close\nwait 0.2\n"
         "click GameLayer/model_level/btn_show\nwait 1.2\n",
         1, "89/"},
        {"offer closed", "dump VideoLayer\nclick VideoLayer/Panel_video/btn_close\nwait 0.2\n", 0, "85/"},
    };
    for (const Case& c : cases) {
        TempDir data;
        const auto r =
            runGame(open + c.steps + "dump GameLayer/model_level/image_tip\ndump VideoLayer\nuserdata\n",
                    data.str(), "--video on");
        ASSERT_EQ(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.countString("log", "Use Tip"), static_cast<std::size_t>(c.tips)) << c.name;
        EXPECT_EQ(userInt(r, "user_data_level_stars_1", 0, 0), c.tips) << c.name;
        if (c.tips) {
            EXPECT_EQ(r.countString("host", "playVideoAd"), 1u) << c.name;
            EXPECT_EQ(userInt(r, "user_data_video_type"), 1) << c.name;
            // The reward view was on screen after the close.
            EXPECT_FLOAT_EQ((*e2e::dumpPath(r.nth("dump", 0), "Panel_chaozhao"))["pos"][0].GetFloat(), 375.f)
                << c.name;
        }
        EXPECT_EQ(textOf(e2e::dumpPath(r.nth("dump", 1), "num")), c.badgeAfter) << c.name;
        if (!c.tips) {
            EXPECT_EQ(r.countString("host", "playVideoAd"), 0u) << c.name;
        }
        // Every route closes the panel.
        EXPECT_GT((*r.nth("dump", 2))["pos"][0].GetFloat(), 750.f) << c.name;
    }
}

// The offer opens while a video is available and the host withdraws it before the button is
// pressed. Availability is therefore checked again on the press, which logs, plays nothing and
// leaves the panel open.
TEST(LevelMode, VideoButtonWithoutAVideoOnlyLogs) {
    const Geometry g = probe();
    TempDir data;
    const auto r =
        runGame(kToLevels + startLevel(g, 1) +
                    "wait 5\nclick GameLayer/model_level/btn_show\nwait 0.2\nhost video off\n"
                    "click VideoLayer/Panel_video/btn_video\nwait 0.2\ndump VideoLayer\nuserdata\n",
                data.str(), "--video on");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.countString("log", "no video ad!!!"), 1u);
    EXPECT_EQ(r.countString("host", "playVideoAd"), 0u);
    EXPECT_EQ(userInt(r, "user_data_video_type", 0, 0), 0);
    EXPECT_FLOAT_EQ((*r.nth("dump"))["pos"][0].GetFloat(), 375.f);
}

TEST(LevelMode, SelectionTellsATapFromASwipeAndStopsAtTheEnds) {
    const Geometry g = probe();
    const Point item = g.items.at(2);
    // Builds a touch with the given number of move events, alternating between the start point and
    // one unit to its right. The distance stays tiny, so only the number of moves can separate a
    // swipe from a tap.
    auto press = [&](int moves) {
        std::ostringstream s;
        s << "down " << item.x << " " << item.y << "\n";
        for (int i = 0; i < moves; ++i) {
            s << "move " << item.x + static_cast<float>(i % 2) << " " << item.y << "\n";
        }
        s << "up " << item.x << " " << item.y << "\nwait 0.4\ndump LevelLayer/finish_panel\n";
        return s.str();
    };
    TempDir data;
    const auto r = runGame(
        kToLevels + press(3) + press(2) + "click LevelLayer/finish_panel/bg_go/btn_close\nwait 0.5\n" +
            "click LevelLayer/btn_left\nwait 0.5\n" +
            [] {
                std::string s;
                // Nine presses are more than the seven needed to get from page 0 to page 7, so the
                // last ones check that paging stops there. The earlier press on the left button
                // does the same for page 0.
                for (int i = 0; i < 9; ++i) {
                    s += "click LevelLayer/btn_right\nwait 0.5\n";
                }
                return s;
            }() +
            "userdata\n",
        data.str());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_GT((*r.nth("dump", 0))["pos"][0].GetFloat(), 750.f) << "three moves are a swipe";
    // Counts the bare "page" line, which the swipe logs once; the numbered page lines are separate
    // texts.
    EXPECT_EQ(r.countString("log", "page"), 1u);
    EXPECT_FLOAT_EQ((*r.nth("dump", 1))["pos"][0].GetFloat(), 375.f) << "two moves are a tap";
    EXPECT_EQ(textOf(e2e::dumpPath(r.nth("dump", 1), "bg_go/level_num")), "3");
    // Opening the detail of the third item also stores its number as the current level.
    EXPECT_EQ(userInt(r, "user_data_level"), 3);
    EXPECT_EQ(r.countString("log", "page:0"), 0u);
    EXPECT_EQ(r.countString("log", "page:1"), 1u);
    EXPECT_EQ(r.countString("log", "page:7"), 1u);
    EXPECT_EQ(r.countString("log", "page:8"), 0u);
}

TEST(LevelMode, PausePanelRequestsInterstitialsAndSwitchesLevelMusic) {
    const Geometry g = probe();
    TempDir data;
    // Home's level button made the paced request at 4.2 s; the first pause is within 40 s of it.
    const auto r = runGame(
        kToLevels + startLevel(g, 1) + "click GameLayer/btn_pause\nwait 0.2\ndump PauseLayer\n" +
            "click PauseLayer/btn_music_off\nclick PauseLayer/btn_music_on\n" +
            "click PauseLayer/btn_resume\nwait 41\nclick GameLayer/btn_pause\nwait 0.2\ndump PauseLayer\n",
        data.str());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(Span::between(r, "host", "showInterAd", -1), 2) << "home's paced one and the pause's own";
    // The second dump closes this span, so both requests come from the second pause. 41 seconds of
    // play exceed the 40 second spacing, which lets the paced request through again.
    EXPECT_EQ(Span::between(r, "host", "showInterAd", 0), 2) << "41 s later: the pause's own and a paced one";
    // Dump 0 is taken before the music buttons are clicked, so it shows the state with music on:
    // the off button is visible and the on button hidden.
    EXPECT_TRUE((*e2e::dumpPath(r.nth("dump", 0), "btn_music_off"))["visible"].GetBool());
    EXPECT_FALSE((*e2e::dumpPath(r.nth("dump", 0), "btn_music_on"))["visible"].GetBool());
    EXPECT_FALSE((*e2e::dumpPath(r.nth("dump", 0), "btn_fb"))["visible"].GetBool());
    // Switching music back on inside a level must start bgm_main.mp3 and leave bgm.mp3 alone.
    EXPECT_GE(Span::between(r, "audio", "bgm_main.mp3", 0), 1);
    EXPECT_EQ(Span::between(r, "audio", "bgm.mp3", 0), 0);
}

TEST(LevelMode, DeviceClassesMoveTheBoxesAndTheTouchesFollow) {
    const Geometry phone = probe();
    const Point q = record(1).positions.at(0);
    // A point one unit inside the left edge of the top picture, at half its height, as laid out in
    // the default window. It is deliberately not recomputed for other shapes.
    const Point edge{phone.topBox.x + 1.f, phone.topBox.y + phone.topBox.h * 0.5f};
    struct Case {
        const char* frame;
        // Whether the fixed point still lies in the picture. Inside, it counts as a miss; outside,
        // the touch is not judged at all, so no miss line appears.
        bool edgeInPicture;
    };
    for (const Case c :
         {Case{"", true}, Case{"768x1024", false}, Case{"1000x1500", false}, Case{"750x1624", true}}) {
        // The remaining taps use the geometry of this window, so the 39 and 40 unit limits must
        // hold wherever the boxes have moved.
        const Geometry g = probe(c.frame);
        TempDir data;
        const auto r = runGame(
            kToLevels + startLevel(g, 1) + tap(edge) + e2e::kMissSettles + "dump\n" +
                tap(g.at({q.x + 39.f, q.y + 39.f}, false)) +
                tap(g.at({record(1).positions[1].x + 40.f, record(1).positions[1].y})) + e2e::kMissSettles +
                "dump\n" +
                [&] {
                    std::string s;
                    // Starts at 1 because the first difference was already found on the bottom
                    // picture; the rest solve the level and bring up the result panel for dump 2.
                    for (std::size_t i = 1; i < record(1).positions.size(); ++i) {
                        s += tap(g.at(record(1).positions[i]));
                    }
                    return s;
                }() +
                "wait 2.5\ndump GameLayer\n",
            data.str(), frameArgs(c.frame));
        ASSERT_EQ(r.exitCode, 0) << c.frame;
        EXPECT_EQ(Span::between(r, "log", "点错了", -1), c.edgeInPicture ? 1 : 0) << c.frame;
        EXPECT_EQ(Span::between(r, "audio", "find.mp3", 0), 1) << c.frame;
        EXPECT_EQ(Span::between(r, "log", "点错了", 0), 1) << c.frame;
        const auto* panel = e2e::dumpPath(r.nth("dump", 2), "panel_over");
        // Centred in the window on every class: the middle of the layer, which is centred itself.
        EXPECT_FLOAT_EQ((*panel)["pos"][0].GetFloat(), 375.f) << c.frame;
    }
}

TEST(LevelMode, TipsFindADifferenceOnEveryWindowShape) {
    // The tip touches where the difference is shown, wherever the centred layer puts the pictures.
    for (const char* frame : {"768x1024", "1000x1500", "750x1624"}) {
        const Geometry g = probe(frame);
        TempDir data;
        // The video reward is the quickest way to a tip.
        const auto r = runGame(
            kToLevels + startLevel(g, 1) +
                "click GameLayer/model_level/btn_show\nwait 0.2\nclick VideoLayer/Panel_video/btn_video\n"
                "wait 0.2\nvideo closed\nwait 0.2\nclick VideoLayer/Panel_chaozhao/btn_cz\nwait 2.5\n"
                "dump GameLayer\nuserdata\n",
            data.str(), frameArgs(frame) + " --video on");
        ASSERT_EQ(r.exitCode, 0) << frame;
        EXPECT_EQ(r.countString("log", "Use Tip"), 1u) << frame;
        // A tip that touched the wrong place would log a miss and earn no star, so these checks
        // together show that it landed on a difference.
        EXPECT_EQ(r.countString("log", "点错了"), 0u) << frame;
        EXPECT_EQ(userInt(r, "user_data_level_stars_1", 0, 0), 1) << frame;
        EXPECT_EQ(countImage(starBar(r.nth("dump")), "pic/star.png"), 1) << frame;
    }
}

} // namespace
