// Relay runs played through the real executable: the home menu's challenge button, the count-down,
// the clock, judging, the time-up panel and the over panel.

#include "GameRun.hpp"
#include "LevelPlay.hpp"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::RunResult;
using e2e::TempDir;

struct Pt {
    float x = 0;
    float y = 0;
};

// Home menu -> relay sub-panel -> challenge: the count-down starts with the click.
const std::string kStartRun = "wait 4.2\nclick btn_relay\nwait 0.5\nclick btn_challenge\n";
// Loading, the two menu clicks and the count-down are over; the first tick is half a second away.
const std::string kStartRunAndCountDown = kStartRun + "wait 2.5\n";
constexpr int kSeed = 11;
const std::string kBar = "GameLayer2/loading_bar";
const std::string kStars25(25, '*');

std::string args(const std::string& video, const std::string& frame = "750x1334") {
    return "--seed " + std::to_string(kSeed) + " --video " + video + " --frame " + frame;
}

// The level table by picture id, since relay draws picture ids.
const std::map<int, std::vector<Pt>>& table() {
    static const std::map<int, std::vector<Pt>> byPic = [] {
        std::ifstream in(std::string(SPOTDIFF_ASSET_ROOT) + "/level/LevelPos.json");
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        std::map<int, std::vector<Pt>> out;
        for (const auto& level : doc.GetArray()) {
            std::vector<Pt>& diffs = out[level["pic_id"].GetInt()];
            if (!diffs.empty()) {
                continue;
            }
            for (int i = 1; i <= 8; ++i) {
                const int x = level[("pos" + std::to_string(i) + "_x").c_str()].GetInt();
                if (x != 1000) {
                    diffs.push_back(
                        {static_cast<float>(x),
                         static_cast<float>(level[("pos" + std::to_string(i) + "_y").c_str()].GetInt())});
                }
            }
        }
        return out;
    }();
    return byPic;
}

// The pair on screen, from a dump of "GameLayer2/box_top" or "GameLayer2/box_bottom".
struct Shown {
    int picId = 0;
    Pt centre;
    float scaleY = 1;
    // The window point over difference `d`.
    std::string tap(Pt d) const {
        std::ostringstream out;
        out << "tap " << centre.x + d.x << " " << centre.y + d.y * scaleY << "\n";
        return out.str();
    }
};

Shown shown(const rapidjson::Value* box) {
    Shown s;
    if (!box || !box->HasMember("children") || (*box)["children"].Empty()) {
        ADD_FAILURE() << "no picture in the dumped frame";
        return s;
    }
    const auto& picture = (*box)["children"][0];
    const std::string image = picture["image"].GetString();
    s.picId = std::stoi(image.substr(2));
    const auto& w = picture["world"];
    s.centre = {w[0].GetFloat() + w[2].GetFloat() / 2, w[1].GetFloat() + w[3].GetFloat() / 2};
    s.scaleY = (*box)["scale"][1].GetFloat();
    return s;
}

// The pair shown after `prefix` with the seed of these tests; the run is repeated by the real one.
Shown learnPair(const std::string& prefix, const std::string& extra = args("off"), bool top = true) {
    TempDir data;
    const RunResult r = e2e::runGame(prefix + "dump GameLayer2/" + (top ? "box_top" : "box_bottom") + "\n",
                                     data.str(), extra);
    return shown(r.nth("dump"));
}

// Seconds left, read off the bar's length in the n-th dump of it.
int secondsLeft(const RunResult& r, std::size_t n, float fullWidth = 420) {
    const rapidjson::Value* bar = r.nth("dump", n);
    if (!bar) {
        ADD_FAILURE() << "dump " << n << " missing";
        return -1;
    }
    // The bar's body and its round end drawn after it.
    float shown = (*bar)["world"][2].GetFloat();
    for (const auto& end : (*bar)["children"].GetArray()) {
        shown += end["world"][2].GetFloat();
    }
    return static_cast<int>(std::lround(shown / fullWidth * 90));
}

// Index in r.objects of the n-th object holding `key`.
std::size_t indexOf(const RunResult& r, const char* key, std::size_t n) {
    for (std::size_t i = 0; i < r.objects.size(); ++i) {
        if (r.objects[i]->IsObject() && r.objects[i]->HasMember(key) && n-- == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "no " << key << " #" << n;
    return r.objects.size();
}

// How many of the objects in [from, to) have `key` equal to `value`, or for "effect"/"music" play `value`.
std::size_t countBetween(const RunResult& r, const char* key, const std::string& value, std::size_t from,
                         std::size_t to = static_cast<std::size_t>(-1)) {
    std::size_t n = 0;
    for (std::size_t i = from; i < r.objects.size() && i < to; ++i) {
        const auto& o = *r.objects[i];
        if (!o.IsObject()) {
            continue;
        }
        if ((std::string(key) == "effect" || std::string(key) == "music") && o.HasMember("audio")) {
            n += o["audio"] == key && o["file"] == value.c_str() ? 1 : 0;
        } else if (o.HasMember(key) && o[key].IsString()) {
            n += value == o[key].GetString() ? 1 : 0;
        }
    }
    return n;
}

std::pair<float, float> pos(const rapidjson::Value* node) {
    if (!node) {
        ADD_FAILURE() << "node missing";
        return {};
    }
    return {(*node)["pos"][0].GetFloat(), (*node)["pos"][1].GetFloat()};
}

std::string text(const rapidjson::Value* node) {
    return node && node->HasMember("text") ? (*node)["text"].GetString() : "<none>";
}

int bestScore(const RunResult& r, std::size_t n = 0) {
    const rapidjson::Value* u = r.nth("userdata", n);
    return u && u->HasMember("user_data_best_score") ? (*u)["user_data_best_score"].GetInt() : -1;
}

// A point of the picture outside the tolerance square of every difference.
Pt missPoint(const std::vector<Pt>& diffs) {
    for (float y = -230; y <= 230; y += 10) {
        for (float x = -250; x <= 250; x += 10) {
            bool clear = true;
            for (const Pt& d : diffs) {
                clear = clear && (std::fabs(x - d.x) >= 50 || std::fabs(y - d.y) >= 50);
            }
            if (clear) {
                return {x, y};
            }
        }
    }
    ADD_FAILURE() << "no clear point";
    return {};
}

std::string repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += line;
    }
    return out;
}

// The closed level-detail panel is scaled to nothing; a tap in the corner where its buttons would be
// unscaled must not start level mode on top of the relay.
TEST(RelayRun, AClosedLevelDetailTakesNoTapDuringTheRun) {
    TempDir data;
    const std::string script =
        "wait 4.2\nclick HomeLayer/panel_home/btn_level\nwait 0.5\nclick level\nwait 0.5\n"
        "click LevelLayer/finish_panel/bg_go/btn_close\nwait 0.6\nclick LevelLayer/btn_back\n"
        "wait 0.5\nclick btn_relay\nwait 0.5\nclick btn_challenge\nwait 2.5\n"
        "tap 100 60\nwait 0.5\ndump GameLayer\ndump GameLayer2\n";
    const RunResult r = e2e::runGame(script, data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(pos(r.nth("dump", 0)), std::make_pair(2250.f, -1334.f)) << "level mode started";
    EXPECT_EQ(pos(r.nth("dump", 1)), std::make_pair(375.f, 667.f)) << "the relay left the screen";
}

TEST(RelayRun, WithoutTouchesTheClockWarnsForSixSecondsAndEndsOnTheNinetiethTick) {
    TempDir data;
    const RunResult r = e2e::runGame(kStartRunAndCountDown + "dump " + kBar + "\nwait 89\ndump " + kBar +
                                         "\nwait 1\ndump " + kBar + "\ndump OverLayer\nwait 3\n",
                                     data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(secondsLeft(r, 0), 90);
    EXPECT_EQ(secondsLeft(r, 1), 1);
    EXPECT_EQ(secondsLeft(r, 2), 0);

    const std::size_t atOne = indexOf(r, "dump", 1);
    const std::size_t atZero = indexOf(r, "dump", 2);
    EXPECT_EQ(countBetween(r, "effect", "snd_timer.mp3", 0, atOne), 6u);
    EXPECT_EQ(countBetween(r, "effect", "snd_timeup.mp3", 0, atOne), 0u);
    EXPECT_EQ(countBetween(r, "effect", "snd_timeup.mp3", atOne, atZero), 1u);
    EXPECT_EQ(countBetween(r, "effect", "snd_timer.mp3", atOne), 0u);
    EXPECT_EQ(countBetween(r, "effect", "snd_timeup.mp3", atZero), 0u);

    // No video to offer: the over panel is centred with the score 0.
    const rapidjson::Value* over = r.nth("dump", 3);
    EXPECT_EQ(pos(over), std::make_pair(375.f, 667.f));
    EXPECT_EQ(text(e2e::dumpPath(over, "score")), "0");
    EXPECT_EQ(text(e2e::dumpPath(over, "best_score")), "0");
}

TEST(RelayRun, TheCountDownLastsTwoSecondsWithThePauseButtonInertAndTouchesJudged) {
    const Shown pair = learnPair(kStartRun + "wait 0.1\n");
    ASSERT_EQ(table().count(pair.picId), 1u);
    const Pt d = table().at(pair.picId).front();

    TempDir data;
    const RunResult r =
        e2e::runGame(kStartRun + "wait 1\nclick GameLayer2/btn_pause\ndump PauseLayer\n" + pair.tap(d) +
                         "dump " + kBar + "\nwait 0.8\ndump GameLayer2\nwait 0.3\n" +
                         "dump GameLayer2\ndump " + kBar + "\nwait 1\ndump " + kBar + "\n",
                     data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    const std::size_t clicked = indexOf(r, "dump", 0);
    EXPECT_EQ(pos(r.nth("dump", 0)), std::make_pair(3 * 750.f, -1334.f)) << "the pause panel stays away";
    EXPECT_EQ(countBetween(r, "effect", "snd_btn.mp3", 0, clicked), 2u) << "only the two menu clicks sound";

    // The find during the count-down is judged: sound, score, time (90 + 2, capped, one tick: 89).
    EXPECT_EQ(countBetween(r, "effect", "find.mp3", clicked), 1u);
    EXPECT_EQ(secondsLeft(r, 1), 89);

    const auto visibleLabels = [&](std::size_t n) {
        std::string shownLabels;
        for (const auto& child : (*r.nth("dump", n))["children"].GetArray()) {
            const std::string image = child.HasMember("image") ? child["image"].GetString() : "";
            if (child["z"].GetInt() == 200 && child["visible"].GetBool()) {
                shownLabels += image;
            }
        }
        return shownLabels;
    };
    EXPECT_EQ(visibleLabels(2), "pic/GO.png");
    EXPECT_EQ(visibleLabels(3), "");
    // The clock runs once the count-down is over: one tick within the next second.
    EXPECT_EQ(secondsLeft(r, 4), 89);
    EXPECT_EQ(secondsLeft(r, 5), 88);
}

TEST(RelayRun, NetTimeOfAFindAWrongTouchAndAPassAndTheBestScoreRising) {
    const Shown pair = learnPair(kStartRunAndCountDown);
    const std::vector<Pt>& diffs = table().at(pair.picId);
    ASSERT_GE(diffs.size(), 3u);

    TempDir data;
    const std::string bar = "dump " + kBar + "\n";
    const RunResult r =
        e2e::runGame(kStartRunAndCountDown + pair.tap(diffs[0]) + bar + "userdata\n" + pair.tap(diffs[1]) +
                         bar + "userdata\n" + pair.tap(missPoint(diffs)) + e2e::kMissSettles + bar +
                         "click GameLayer2/btn_pass\n" + bar + "dump GameLayer2/score\n" +
                         "click GameLayer2/btn_pause\nwait 0.2\n" +
                         "click PauseLayer/btn_home\nwait 0.2\nclick btn_relay\nwait 0.5\n" +
                         "click btn_challenge\nwait 0.1\nuserdata\ndump GameLayer2/score\n",
                     data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(secondsLeft(r, 0), 89) << "a find at 90";
    EXPECT_EQ(secondsLeft(r, 1), 89) << "a find at 89";
    EXPECT_EQ(secondsLeft(r, 2), 87) << "a wrong touch";
    EXPECT_EQ(secondsLeft(r, 3), 84) << "a pass";
    EXPECT_EQ(countBetween(r, "log", "点错了", 0), 1u);
    EXPECT_EQ(bestScore(r, 0), 1);
    EXPECT_EQ(bestScore(r, 1), 2);
    EXPECT_EQ(text(r.nth("dump", 4)), "2");
    // A new run starts at 0; the best score stays.
    EXPECT_EQ(bestScore(r, 2), 2);
    EXPECT_EQ(text(r.nth("dump", 5)), "0");
}

// Brings the clock down to `left` seconds quickly: two bursts of passes, each inside one second
// between ticks, then plain ticks.
std::string downTo(int left) {
    const std::string passes = repeat("click GameLayer2/btn_pass\n", 12);
    // 90 - 36 = 54, a tick: 53, - 36 = 17, a tick: 16, then one second per tick.
    return kStartRunAndCountDown + passes + "wait 0.5\n" + passes + "wait 0.5\nwait " +
           std::to_string(16 - left) + "\n";
}

TEST(RelayRun, TheLastSecondsEndTheRunAsTheirChangesAdd) {
    // The pair shown then is the same whatever the last wait: every pass's new pair has come.
    const Shown pair = learnPair(downTo(3));
    // A wrong touch is judged once no second tap could make it a double tap.
    const std::string wrong = pair.tap(missPoint(table().at(pair.picId))) + e2e::kMissSettles;
    const struct {
        const char* name;
        int from;
        std::string act;
        int barAfter;
    } cases[] = {
        // The change leaves 1, its tick empties the clock.
        {"a wrong touch at 2", 2, wrong, 0},
        // The change empties the clock; the tick that follows does nothing, the bar included.
        {"a wrong touch at 1", 1, wrong, 1},
        {"a pass at 3", 3, "click GameLayer2/btn_pass\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        const RunResult r = e2e::runGame(
            downTo(c.from) + "dump " + kBar + "\n" + c.act + "dump " + kBar + "\n", data.str(), args("off"));
        ASSERT_EQ(r.exitCode, 0);
        ASSERT_EQ(secondsLeft(r, 0), c.from);
        const std::size_t before = indexOf(r, "dump", 0);
        EXPECT_EQ(secondsLeft(r, 1), c.barAfter);
        EXPECT_EQ(countBetween(r, "effect", "snd_timeup.mp3", before), 1u);
        EXPECT_EQ(countBetween(r, "effect", "snd_timer.mp3", before), 0u);
        EXPECT_EQ(countBetween(r, "host", "showInterAd", before), 1u) << "the over panel opened";
    }
}

TEST(RelayRun, ACompletedPairIsReplacedOneSecondLaterAndATouchInThatSecondIsWrong) {
    const Shown pair = learnPair(kStartRunAndCountDown);
    const std::vector<Pt>& diffs = table().at(pair.picId);
    std::string taps;
    for (const Pt& d : diffs) {
        taps += pair.tap(d);
    }

    TempDir data;
    const RunResult r = e2e::runGame(kStartRunAndCountDown + taps + "dump " + kBar + "\n" +
                                         pair.tap(diffs[0]) + e2e::kMissSettles + "dump " + kBar +
                                         "\ndump GameLayer2/box_top\nwait 1\n" + "dump GameLayer2/box_top\n",
                                     data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    const std::size_t completed = indexOf(r, "dump", 0);
    EXPECT_EQ(countBetween(r, "effect", "find.mp3", 0, completed), diffs.size());
    EXPECT_EQ(countBetween(r, "log", "next", 0, completed), 1u);
    // The wait for the wrong touch to settle may hold a tick of its own.
    EXPECT_EQ(countBetween(r, "log", "点错了", completed), 1u) << "the touch on a marked difference is wrong";
    EXPECT_EQ(countBetween(r, "effect", "snd_wrong.mp3", completed), 1u);
    EXPECT_LE(secondsLeft(r, 1), secondsLeft(r, 0) - 2);
    EXPECT_EQ(countBetween(r, "log", "已经找出该点了", 0), 0u);

    const rapidjson::Value* stillOld = r.nth("dump", 2);
    EXPECT_EQ(shown(stillOld).picId, pair.picId);
    const rapidjson::Value& oldPicture = (*stillOld)["children"][0];
    EXPECT_EQ(e2e::level::countImage(&oldPicture, "pic/image_yes.png"), static_cast<int>(diffs.size()));
    EXPECT_EQ(e2e::level::countImage(&oldPicture, "pic/image_no.png"), 1) << "the wrong touch is crossed";
    const rapidjson::Value* replaced = r.nth("dump", 3);
    EXPECT_EQ((*replaced)["children"][0]["children"].Size(), 0u) << "the marks went with the old pair";
    EXPECT_EQ(countBetween(r, "log", kStars25, indexOf(r, "dump", 2)), 1u);
}

TEST(RelayRun, TheEndOfTheCountDownCancelsAPendingNextPair) {
    TempDir data;
    const RunResult r =
        e2e::runGame(kStartRun + "wait 1.6\ndump GameLayer2/box_top\nclick GameLayer2/btn_pass\n" +
                         "wait 2\ndump GameLayer2/box_top\n",
                     data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    const std::size_t passed = indexOf(r, "dump", 0);
    EXPECT_EQ(countBetween(r, "log", "next", passed), 1u);
    EXPECT_EQ(countBetween(r, "log", kStars25, passed), 0u);
    EXPECT_EQ(shown(r.nth("dump", 1)).picId, shown(r.nth("dump", 0)).picId);
}

TEST(RelayRun, TheOverPanelRequestsOnFirstOpeningAndAgainRestartsWithoutGoingHome) {
    TempDir data;
    const std::string passes = repeat("click GameLayer2/btn_pass\n", 32);
    const RunResult r =
        e2e::runGame(kStartRunAndCountDown + passes + "dump OverLayer\nclick OverLayer/btn_again\n" +
                         "dump HomeLayer\ndump OverLayer\nwait 2.2\n" + passes + "dump OverLayer\n",
                     data.str(), args("off"));
    ASSERT_EQ(r.exitCode, 0);
    const std::size_t firstOpen = indexOf(r, "dump", 0);
    EXPECT_EQ(pos(r.nth("dump", 0)), std::make_pair(375.f, 667.f));
    EXPECT_EQ(countBetween(r, "host", "showInterAd", 0, firstOpen), 1u);

    // Again: the over panel leaves, home is not entered, the music is not touched, a count-down runs.
    const std::size_t again = indexOf(r, "dump", 1);
    EXPECT_EQ(pos(r.nth("dump", 1)), std::make_pair(3 * 750.f, -1334.f));
    EXPECT_EQ(pos(r.nth("dump", 2)), std::make_pair(3 * 750.f, -1334.f));
    EXPECT_EQ(countBetween(r, "effect", "snd_go.mp3", firstOpen, again), 1u);
    std::size_t music = 0;
    for (std::size_t i = firstOpen; i < r.objects.size(); ++i) {
        music += r.objects[i]->HasMember("audio") && (*r.objects[i])["audio"] == "music" ? 1 : 0;
    }
    EXPECT_EQ(music, 0u);

    // The second opening comes a few seconds after the first request: no interstitial.
    EXPECT_EQ(pos(r.nth("dump", 3)), std::make_pair(375.f, 667.f));
    EXPECT_EQ(countBetween(r, "host", "showInterAd", again), 0u);
    const auto logs = r.strings("log");
    std::vector<std::string> adtimes;
    for (const auto& line : logs) {
        if (line.rfind("adtime-->", 0) == 0) {
            adtimes.push_back(line);
        }
    }
    ASSERT_EQ(adtimes.size(), 2u);
    const long second = std::stol(adtimes[1].substr(9));
    EXPECT_GE(second, 2);
    EXPECT_LE(second, 5);
}

TEST(RelayRun, ARelivePicksUpAtNineteenSeconds) {
    TempDir data;
    const RunResult r = e2e::runGame(kStartRunAndCountDown + repeat("click GameLayer2/btn_pass\n", 30) +
                                         "dump GameLayer2/panel_over\nclick GameLayer2/btn_addtime\n" +
                                         "dump GameLayer2/panel_over\nvideo closed\ndump " + kBar +
                                         "\nuserdata\nwait 1\ndump " + kBar + "\n",
                                     data.str(), args("on"));
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(pos(r.nth("dump", 0)).first, 375.f);
    EXPECT_EQ(pos(r.nth("dump", 1)).first, 2 * 1334.f);
    const rapidjson::Value* u = r.nth("userdata");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ((*u)["user_data_video_type"].GetInt(), 2);
    EXPECT_EQ(secondsLeft(r, 2), 19);
    EXPECT_EQ(secondsLeft(r, 3), 18) << "the clock runs again";
    EXPECT_EQ(r.countString("host", "playVideoAd"), 1u);
}

// Layout places are read from the packaged layout, so the test follows the artwork if it moves.
std::map<std::string, std::pair<float, float>> laidOut() {
    std::ifstream in(std::string(SPOTDIFF_ASSET_ROOT) + "/ui/GameLayer2.csb");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    std::map<std::string, std::pair<float, float>> out;
    std::vector<const rapidjson::Value*> stack{&doc["root"]};
    while (!stack.empty()) {
        const rapidjson::Value* node = stack.back();
        stack.pop_back();
        if (node->HasMember("name") && node->HasMember("pos")) {
            out[(*node)["name"].GetString()] = {(*node)["pos"][0].GetFloat(), (*node)["pos"][1].GetFloat()};
        }
        if (node->HasMember("children")) {
            for (const auto& child : (*node)["children"].GetArray()) {
                stack.push_back(&child);
            }
        }
    }
    return out;
}

TEST(RelayDevice, PadAndOtherScreensMoveTheirPartsAndPlaceTheTimeUpPanel) {
    const auto layout = laidOut();
    const struct {
        const char* frame;
        std::map<std::string, std::pair<float, float>> moved;
    } cases[] = {
        {"768x1024",
         {{"image_score_3", {-80, 0}},
          {"score", {-80, 0}},
          {"btn_pause", {80, 0}},
          {"btn_pass", {80, 0}},
          {"box_top", {0, 0}},
          {"box_bottom", {0, 0}}}},
        {"1000x1500",
         {{"image_score_3", {0, 0}},
          {"score", {0, 0}},
          {"btn_pause", {0, 0}},
          {"btn_pass", {0, 0}},
          {"box_top", {0, 10}},
          {"box_bottom", {0, 18}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        TempDir data;
        const RunResult r =
            e2e::runGame(kStartRunAndCountDown + "dump GameLayer2\n" +
                             repeat("click GameLayer2/btn_pass\n", 30) + "dump GameLayer2/panel_over\n",
                         data.str(), args("on", c.frame));
        ASSERT_EQ(r.exitCode, 0);
        for (const auto& [name, delta] : c.moved) {
            const auto at = pos(e2e::dumpPath(r.nth("dump", 0), name));
            EXPECT_FLOAT_EQ(at.first, layout.at(name).first + delta.first) << name;
            EXPECT_FLOAT_EQ(at.second, layout.at(name).second + delta.second) << name;
        }
        ASSERT_GE(countBetween(r, "effect", "snd_timeup.mp3", 0), 1u);
        // Centred on every class: the middle of the centred layer.
        EXPECT_NEAR(pos(r.nth("dump", 1)).first, 375.f, 0.01);
    }
}

TEST(RelayDevice, EveryDifferenceIsFoundOnEitherPictureOnEveryWindowShape) {
    // The other class lifts and squeezes the frames; a tall phone centres the layer above the
    // window's bottom, so the pictures' upper parts lie where a 1334-high window has none.
    const struct {
        const char* frame;
        float scaleY;
    } cases[] = {{"1000x1500", 0.98f}, {"750x1624", 1.f}};
    for (const auto& c : cases) {
        for (const bool top : {true, false}) {
            SCOPED_TRACE(std::string(c.frame) + (top ? " top" : " bottom"));
            const std::string extra = args("off", c.frame);
            const Shown pair = learnPair(kStartRunAndCountDown, extra, top);
            EXPECT_FLOAT_EQ(pair.scaleY, c.scaleY);
            const std::vector<Pt>& diffs = table().at(pair.picId);
            std::string taps;
            for (const Pt& d : diffs) {
                taps += pair.tap(d);
            }
            TempDir data;
            const RunResult r =
                e2e::runGame(kStartRunAndCountDown + taps + "dump GameLayer2/score\n", data.str(), extra);
            ASSERT_EQ(r.exitCode, 0);
            EXPECT_EQ(r.countString("log", "点错了"), 0u);
            EXPECT_EQ(text(r.nth("dump")), std::to_string(diffs.size()));
        }
    }
}

} // namespace
