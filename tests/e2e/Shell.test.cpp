/*
 * Drives the game through scripted runs and checks what happens outside play: start-up, saved
 * launch counts, sound choice, exit dialog, panel placement and ad pacing. Each test passes
 * runGame a command script and a data directory, then reads the dumps, log lines, audio and host
 * calls the run reported. Runs given the same TempDir share saved data, so their order matters
 * where a test plays several launches. Screen positions needed for taps come from a dump in an
 * earlier run and are replayed in the next one.
 */
#include "GameRun.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using e2e::runGame;
using e2e::TempDir;

// Design size in points. Layers shown at the default frame sit at half of it, (375, 667).
constexpr float kW = 750.f;
constexpr float kH = 1334.f;

// The n-th dump of a run, counted from 0. Null is possible, so callers assert before they walk the
// tree.
const rapidjson::Value* root(const e2e::RunResult& r, std::size_t n = 0) {
    const rapidjson::Value* d = r.nth("dump", n);
    return d;
}

// Position as the node stores it, relative to its parent. Use worldCentre where a point in the
// window is needed, as for a tap.
std::pair<float, float> pos(const rapidjson::Value& node) {
    return {node["pos"][0].GetFloat(), node["pos"][1].GetFloat()};
}

// Booleans come back as 1 or 0, so flags and counters compare alike. A missing reply, a missing
// key or another type gives the fallback, which no expected value here equals and which therefore
// shows up as a failed comparison.
int userInt(const e2e::RunResult& r, const char* key, int fallback = -999) {
    const rapidjson::Value* u = r.nth("userdata");
    if (!u || !u->HasMember(key)) {
        return fallback;
    }
    const auto& v = (*u)[key];
    return v.IsInt() ? v.GetInt() : v.IsBool() ? (v.GetBool() ? 1 : 0) : fallback;
}

TEST(Shell, LoadingTakesFortyTicksAndBuildsTheMainSceneOnce) {
    TempDir data;
    // 239 frames: the 40th tick (frame 240) has not happened yet.
    const auto r = runGame("wait 3.983\ndump HomeLayer\nwait 0.05\ndump HomeLayer\nwait 5\n", data.str());
    EXPECT_EQ(r.exitCode, 1) << "the first dump has no home layer to show";
    // The failed dump reports an error instead of a dump and turns the exit code to 1, so one dump
    // means that only the second request succeeded. The 0.05 s between them adds three frames,
    // which carries the run past frame 240.
    ASSERT_EQ(r.count("dump"), 1u);
    EXPECT_EQ(r.countString("error", "no node at HomeLayer"), 1u);
    // The relay screen draws its first picture once, when the main scene is built.
    EXPECT_EQ(r.countString("log", "*************************"), 1u);
}

TEST(Shell, AfterStartUpOnlyTheBackgroundAndHomeAreInTheWindow) {
    TempDir data;
    const auto r = runGame("wait 4.2\ndump\n", data.str());
    ASSERT_EQ(r.exitCode, 0);
    const auto* scene = root(r);
    ASSERT_NE(scene, nullptr);
    for (const char* name : {"HomeLayer", "BgLayer"}) {
        const auto* node = e2e::dumpPath(scene, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(pos(*node), std::make_pair(kW / 2, kH / 2)) << name;
    }
    // These layers exist from the start but are parked outside the window, at (2250, -1334), so
    // finding a node does not mean it is on show.
    for (const char* name :
         {"LevelLayer", "GameLayer", "GameLayer2", "VideoLayer", "OverLayer", "PauseLayer"}) {
        const auto* node = e2e::dumpPath(scene, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(pos(*node), std::make_pair(3 * kW, -kH)) << name;
    }
}

TEST(Shell, LaunchesCountUpToThreeAndCrossPromotionWaitsForTheSecondLaunch) {
    TempDir data;
    const std::string fail = "####################### show jiaochaituiguang fail!!!!!";
    const std::string show = "####################### show jiaochaituiguang!!!!!!!!!";
    // The saved count stops at 3: the fourth launch reads 3 again.
    const int expectedCounts[] = {1, 2, 3, 3};
    for (int launch = 0; launch < 4; ++launch) {
        const auto r = runGame("wait 4.2\nuserdata\n", data.str());
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(userInt(r, "user_data_game_count"), expectedCounts[launch]) << "launch " << launch + 1;
        EXPECT_EQ(userInt(r, "user_data_game_CANPINGJIA"), 1);
        EXPECT_EQ(userInt(r, "user_data_game_firstflag"), 0);
        EXPECT_EQ(userInt(r, "user_data_game_ingame"), 0);
        if (launch == 0) {
            EXPECT_EQ(r.countString("log", fail), 1u);
            EXPECT_EQ(r.countString("host", "showInterAd"), 0u);
        } else {
            EXPECT_EQ(r.countString("log", show), 1u) << "launch " << launch + 1;
            EXPECT_EQ(r.countString("host", "showInterAd"), 1u);
        }
    }
    // The host may refuse, and a second home entry in one launch never asks again.
    const auto refused = runGame("wait 4.2\n", data.str(), "--selfad off");
    // By now the count is past the first launch, so the refusal alone accounts for the fail line.
    EXPECT_EQ(refused.countString("log", fail), 1u);
    EXPECT_EQ(refused.countString("host", "showInterAd"), 0u);
}

TEST(Shell, MusicButtonsSwitchSoundAndTheChoiceIsKept) {
    TempDir data;
    const auto off =
        runGame("wait 4.2\nclick HomeLayer/btn_music_off\ndump HomeLayer/panel_home\nuserdata\n", data.str());
    ASSERT_EQ(off.exitCode, 0);
    EXPECT_EQ(off.countString("audio", "music"), 1u) << "home plays its music once on entering";
    EXPECT_EQ(off.countString("audio", "stop"), 1u);
    EXPECT_EQ(userInt(off, "user_data_sound_switch"), 0);
    const auto* panel = off.nth("dump");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE((*e2e::dumpPath(panel, "btn_music_on"))["visible"].GetBool());
    EXPECT_FALSE((*e2e::dumpPath(panel, "btn_music_off"))["visible"].GetBool());

    // The same directory carries the "off" choice into this run.
    const auto on = runGame("wait 4.2\nclick HomeLayer/btn_music_on\nuserdata\n", data.str());
    ASSERT_EQ(on.exitCode, 0);
    // Sound off: entering home starts no music and the click sound is silent; switching on starts it.
    EXPECT_EQ(on.countString("audio", "music"), 1u);
    EXPECT_EQ(on.countString("audio", "effect"), 0u);
    EXPECT_EQ(userInt(on, "user_data_sound_switch"), 1);
}

// The world centre of the n-th menu item of the exit dialog (0: ok, 1: cancel).
std::pair<float, float> dialogItem(const rapidjson::Value& node, int n) {
    // Depth-first search that stops at the first menu. An x of -1 means no menu was found, so
    // callers test only the sign of the first coordinate.
    if (node.HasMember("kind") && std::string(node["kind"].GetString()) == "menu") {
        return e2e::worldCentre(node["children"][n]);
    }
    for (const auto& child : node["children"].GetArray()) {
        const auto found = dialogItem(child, n);
        if (found.first >= 0) {
            return found;
        }
    }
    return {-1.f, -1.f};
}

TEST(Shell, BackKeyOpensOneExitDialogAndCancelClosesIt) {
    TempDir data;
    const auto r = runGame("wait 4.2\nkey back\nkey back\ndump\n", data.str());
    ASSERT_EQ(r.exitCode, 0);
    // Both presses log exit22 and exit11, but exitback appears once because the second press finds
    // the dialog already open.
    EXPECT_EQ(r.countString("log", "############-->exit22"), 2u);
    EXPECT_EQ(r.countString("log", "############-->exitback"), 1u);
    EXPECT_EQ(r.countString("log", "############-->exit11"), 2u);
    const auto cancel = dialogItem(*r.nth("dump"), 1);
    ASSERT_GE(cancel.first, 0.f) << "the dialog's menu is in the tree";

    const std::string tapCancel =
        "tap " + std::to_string(cancel.first) + " " + std::to_string(cancel.second) + "\n";
    // A new run, so the dialog has to be opened again before the tap. The position still fits
    // because the frame is the same.
    const auto again = runGame("wait 4.2\nkey back\n" + tapCancel + "dump\nkey back\n", data.str());
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_LT(dialogItem(*again.nth("dump"), 1).first, 0.f) << "cancel removed the dialog";
    EXPECT_EQ(again.countString("log", "############-->exitback"), 2u)
        << "the next back key opens a new dialog";
}

TEST(Shell, ConfirmingTheExitDialogEndsTheProcessCleanly) {
    TempDir data;
    const auto r = runGame("wait 4.2\nkey back\ndump\n", data.str());
    const auto ok = dialogItem(*r.nth("dump"), 0);
    ASSERT_GE(ok.first, 0.f);
    const auto quit = runGame("wait 4.2\nkey back\ntap " + std::to_string(ok.first) + " " +
                                  std::to_string(ok.second) + "\nwait 1\nuserdata\n",
                              data.str());
    EXPECT_EQ(quit.exitCode, 0);
    // The userdata request follows the tap by a second and stays unanswered because the process
    // has already ended.
    EXPECT_EQ(quit.count("userdata"), 0u) << "nothing runs after ok";
}

TEST(Shell, PanelsSitAtTheWindowsCentreOnEveryDeviceClass) {
    struct Case {
        // For 768x1024 the window is 1334 * 768 / 1024 = 1000.5 points wide, so its centre is at
        // 500.25.
        const char* frame;
        float winWidth;
    };
    // The design height stays 1334 for these frames; the width follows the frame's aspect ratio.
    const Case cases[] = {
        {"750x1334", kW}, {"768x1024", 1334.f * 768 / 1024}, {"1000x1500", 1334.f * 1000 / 1500}};
    for (const Case& c : cases) {
        // A fresh directory per frame keeps one case's progress out of the next.
        TempDir data;
        const auto r = runGame("wait 4.2\nclick HomeLayer/btn_relay\ndump HomeLayer/panel_relay\n"
                               "click HomeLayer/btn_exit\nclick HomeLayer/btn_level\nwait 0.5\n"
                               "click LevelLayer/btn_start\nwait 0.3\nclick GameLayer/btn_show\nwait 0.2\n"
                               "dump VideoLayer\nclick VideoLayer/btn_video\nvideo closed\ndump VideoLayer\n",
                               data.str(), std::string("--video on --frame ") + c.frame);
        ASSERT_EQ(r.exitCode, 0) << c.frame;
        // The layer's middle, which lies on the window's centre once the layer is centred in it.
        const float shown = kW / 2;
        // Hidden video panels are moved to x = 2668 rather than made invisible.
        const float away = 2 * kH;
        // Dump 0 is the panel itself, so its path is not looked up; dumps 1 and 2 are the whole
        // VideoLayer, before and after the video closes. A missing node gives -1, which fails each
        // comparison below.
        const auto x = [&](std::size_t dump, const char* path) {
            const auto* node = dump == 0 ? r.nth("dump", 0) : e2e::dumpPath(r.nth("dump", dump), path);
            return node ? pos(*node).first : -1.f;
        };
        EXPECT_NEAR(x(0, "panel_relay"), shown, 0.01f) << c.frame;
        // The local x stays 375 on all frames; the world rectangle (x, y, width, height) shows
        // that the panel really lands on the window's centre.
        const auto& world = (*r.nth("dump", 0))["world"];
        EXPECT_NEAR(world[0].GetFloat() + world[2].GetFloat() / 2, c.winWidth / 2, 0.01f) << c.frame;
        EXPECT_NEAR(x(1, "Panel_video"), shown, 0.01f) << c.frame << " offer view";
        EXPECT_NEAR(x(1, "Panel_chaozhao"), away, 0.01f) << c.frame << " offer view";
        EXPECT_NEAR(x(2, "Panel_video"), away, 0.01f) << c.frame << " reward view";
        EXPECT_NEAR(x(2, "Panel_chaozhao"), shown, 0.01f) << c.frame << " reward view";
    }
}

TEST(Shell, PacedInterstitialsNeedMoreThanFortySeconds) {
    TempDir data;
    // First paced check of a launch always requests; the next one 40 s later does not; 41 s does.
    const auto r = runGame("wait 4.2\nclick HomeLayer/btn_level\nwait 39.95\nclick LevelLayer/btn_back\n"
                           "wait 0.95\nclick HomeLayer/btn_level\n",
                           data.str());
    ASSERT_EQ(r.exitCode, 0);
    const auto logs = r.strings("log");
    std::vector<std::string> adtimes;
    for (const auto& l : logs) {
        // Matches only at position 0, so this is a prefix test.
        if (l.rfind("adtime-->", 0) == 0) {
            adtimes.push_back(l);
        }
    }
    ASSERT_EQ(adtimes.size(), 3u);
    EXPECT_EQ(adtimes[1], "adtime-->40");
    // The gap reads 41, not 1, because the refused check at 40 did not restart the timer.
    EXPECT_EQ(adtimes[2], "adtime-->41");
    // The first and third checks. A first launch shows no cross promotion, so the fresh directory
    // keeps that request out of this count.
    EXPECT_EQ(r.countString("host", "showInterAd"), 2u);
}

} // namespace
