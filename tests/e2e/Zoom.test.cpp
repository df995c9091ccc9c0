#include "GameRun.hpp"
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::RunResult;
using e2e::TempDir;
using namespace e2e::level;

const char* const kFrames[] = {"750x1334", "1170x2532", "1536x2048"};

// One play screen of one frame: how to get there and what it shows.
struct Play {
    std::string prefix;
    std::string args;
    // "GameLayer/box_" or "GameLayer2/box_".
    std::string boxes;
    std::vector<Point> positions;

    std::string box(bool top) const { return boxes + (top ? "top" : "bottom"); }
};

Play level(const std::string& frame) {
    const Geometry g = probe(frame);
    return {kToLevels + startLevel(g, 1), frameArgs(frame), "GameLayer/box_", record(1).positions};
}

Play relay(const std::string& frame) {
    Play p{"wait 4.2\nclick btn_relay\nwait 0.5\nclick btn_challenge\nwait 2.5\n",
           "--seed 11 --video off --frame " + frame,
           "GameLayer2/box_",
           {}};
    TempDir data;
    const RunResult r = e2e::runGame(p.prefix + "dump " + p.box(true) + "\n", data.str(), p.args);
    const rapidjson::Value* picture = pictureIn(r.nth("dump"));
    if (!picture) {
        ADD_FAILURE() << "no relay picture on " << frame;
        return p;
    }
    const int picId = std::stoi(std::string((*picture)["image"].GetString()).substr(2));
    for (const auto& [number, record] : table()) {
        if (record.picId == picId) {
            p.positions = record.positions;
            break;
        }
    }
    return p;
}

// The window point over a level-table position on a dumped picture, at whatever zoom it shows.
Point drawnAt(const rapidjson::Value& picture, Point p) {
    const WorldRect r = worldOf(picture);
    return {r.x + (p.x + 295.f) * r.w / 590.f, r.y + (p.y + 275.f) * r.h / 550.f};
}

bool inView(const rapidjson::Value& picture, Point p) {
    const auto& v = picture.HasMember("view") ? picture["view"] : picture["world"];
    return p.x > v[0].GetFloat() && p.x < v[0].GetFloat() + v[2].GetFloat() && p.y > v[1].GetFloat() &&
           p.y < v[1].GetFloat() + v[3].GetFloat();
}

std::string pinch(Point at, float zoom) {
    if (zoom <= 1.f) {
        return {};
    }
    std::ostringstream s;
    s << "pinch " << at.x << " " << at.y << " 100 " << 100.f * zoom << "\n";
    return s.str();
}

std::size_t effects(const RunResult& r, const std::string& file) {
    std::size_t n = 0;
    for (const auto& d : r.objects) {
        n += d->IsObject() && d->HasMember("file") && file == (*d)["file"].GetString() ? 1 : 0;
    }
    return n;
}

const rapidjson::Value* pictureOf(const RunResult& r, std::size_t n) {
    return pictureIn(r.nth("dump", n));
}

// A pinch to `zoom` about a difference's 1x place on one picture, then a tap where the difference is
// drawn: it is found, marked there, and nothing is a miss.
void findUnderZoom(const Play& play, const std::string& frame, float zoom, bool top) {
    SCOPED_TRACE(::testing::Message() << frame << " " << zoom << "x " << (top ? "top" : "bottom"));
    ASSERT_GE(play.positions.size(), 2u);
    const Point d = play.positions[top ? 0 : 1];
    const std::string dumpBox = "dump " + play.box(top) + "\n";

    TempDir first;
    const RunResult at1x = e2e::runGame(play.prefix + dumpBox, first.str(), play.args);
    ASSERT_NE(pictureOf(at1x, 0), nullptr);
    const std::string zoomIn = pinch(drawnAt(*pictureOf(at1x, 0), d), zoom);

    TempDir second;
    const RunResult zoomed = e2e::runGame(play.prefix + zoomIn + dumpBox + "dump " + play.box(!top) + "\n",
                                          second.str(), play.args);
    const rapidjson::Value* picture = pictureOf(zoomed, 0);
    const rapidjson::Value* other = pictureOf(zoomed, 1);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NEAR((*picture)["scale"][0].GetFloat(), zoom, 0.01f);
    // The other picture shows the same part of the pair.
    EXPECT_NEAR((*other)["scale"][0].GetFloat(), zoom, 0.01f);
    EXPECT_NEAR((*other)["pos"][0].GetFloat(), (*picture)["pos"][0].GetFloat(), 0.01f);
    EXPECT_NEAR((*other)["pos"][1].GetFloat(), (*picture)["pos"][1].GetFloat(), 0.01f);
    const Point target = drawnAt(*picture, d);
    ASSERT_TRUE(inView(*picture, target)) << target.x << "," << target.y;

    TempDir third;
    const RunResult r =
        e2e::runGame(play.prefix + zoomIn + tap(target) + "wait 0.1\n" + dumpBox, third.str(), play.args);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(effects(r, "find.mp3"), 1u);
    EXPECT_EQ(r.countString("log", "点错了"), 0u);
    const rapidjson::Value* after = pictureOf(r, 0);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(countImage(after, "pic/image_yes.png"), 1);
    for (const auto& mark : (*after)["children"].GetArray()) {
        const WorldRect m = worldOf(mark);
        EXPECT_NEAR(m.x + m.w / 2, target.x, 0.5f);
        EXPECT_NEAR(m.y + m.h / 2, target.y, 0.5f);
    }
}

TEST(Zoom, LevelFindsLandWhereTheyAreDrawnAtEveryZoomOnEveryFrame) {
    for (const char* frame : kFrames) {
        const Play play = level(frame);
        for (float zoom : {1.f, 2.f, 4.f}) {
            for (bool top : {true, false}) {
                findUnderZoom(play, frame, zoom, top);
            }
        }
    }
}

TEST(Zoom, RelayFindsLandWhereTheyAreDrawnAtEveryZoomOnEveryFrame) {
    for (const char* frame : kFrames) {
        const Play play = relay(frame);
        for (float zoom : {1.f, 2.f, 4.f}) {
            for (bool top : {true, false}) {
                findUnderZoom(play, frame, zoom, top);
            }
        }
    }
}

// Pinches, drags and double taps on both pictures, zoomed and not: none is judged.
TEST(Zoom, GesturesCostNothingInEitherMode) {
    for (const Play& play : {level("1170x2532"), relay("1170x2532")}) {
        TempDir first;
        const RunResult at1x =
            e2e::runGame(play.prefix + "dump " + play.box(true) + "\ndump " + play.box(false) + "\n",
                         first.str(), play.args);
        ASSERT_NE(pictureOf(at1x, 1), nullptr);
        // A corner of each picture, far from the differences the test table lists in their middles.
        const Point top = drawnAt(*pictureOf(at1x, 0), {-250, 230});
        const Point bottom = drawnAt(*pictureOf(at1x, 1), {250, -230});
        std::ostringstream s;
        s << play.prefix << "drag " << top.x << " " << top.y << " " << top.x + 80 << " " << top.y - 80 << "\n"
          << pinch(top, 3.f) << "drag " << bottom.x << " " << bottom.y << " " << bottom.x - 100 << " "
          << bottom.y + 60 << "\n"
          << "pinch " << bottom.x << " " << bottom.y << " 300 100\n"
          << "tap " << top.x << " " << top.y << "\ntap " << top.x << " " << top.y << "\nwait 0.5\n"
          << "dump " << play.box(true) << "\n"
          << "tap " << bottom.x << " " << bottom.y << "\ntap " << bottom.x << " " << bottom.y
          << "\nwait 0.5\n"
          << "dump " << play.box(false) << "\n";
        TempDir data;
        const RunResult r = e2e::runGame(s.str(), data.str(), play.args);
        ASSERT_EQ(r.exitCode, 0) << play.boxes;
        EXPECT_EQ(r.countString("log", "点错了"), 0u) << play.boxes;
        EXPECT_EQ(effects(r, "snd_wrong.mp3"), 0u) << play.boxes;
        // The pinch back took the zoom to 1x; the first double tap zooms both in, the second, on the
        // other picture, takes both back.
        ASSERT_NE(pictureOf(r, 0), nullptr);
        EXPECT_NEAR((*pictureOf(r, 0))["scale"][0].GetFloat(), 2.5f, 0.01f) << play.boxes;
        ASSERT_NE(pictureOf(r, 1), nullptr);
        EXPECT_NEAR((*pictureOf(r, 1))["scale"][0].GetFloat(), 1.f, 0.01f) << play.boxes;
    }
}

TEST(Zoom, TheMouseWheelZoomsAtThePointerOnThePicturesOnly) {
    const Play play = level("1536x2048");
    TempDir first;
    const RunResult at1x =
        e2e::runGame(play.prefix + "dump " + play.box(true) + "\n", first.str(), play.args);
    ASSERT_NE(pictureOf(at1x, 0), nullptr);
    const Point at = drawnAt(*pictureOf(at1x, 0), {-100, 80});
    std::ostringstream s;
    s << play.prefix << "wheel 20 20 3\ndump " << play.box(true) << "\nwheel " << at.x << " " << at.y
      << " 2\ndump " << play.box(true) << "\nwheel " << at.x << " " << at.y << " -10\ndump "
      << play.box(false) << "\n";
    TempDir data;
    const RunResult r = e2e::runGame(s.str(), data.str(), play.args);
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_NE(pictureOf(r, 2), nullptr);
    EXPECT_NEAR((*pictureOf(r, 0))["scale"][0].GetFloat(), 1.f, 1e-3f) << "off the pictures";
    EXPECT_NEAR((*pictureOf(r, 1))["scale"][0].GetFloat(), 1.5625f, 1e-3f);
    const Point still = drawnAt(*pictureOf(r, 1), {-100, 80});
    EXPECT_NEAR(still.x, at.x, 0.01f);
    EXPECT_NEAR(still.y, at.y, 0.01f);
    EXPECT_NEAR((*pictureOf(r, 2))["scale"][0].GetFloat(), 1.f, 1e-3f) << "never below 1x";

    // Under the pause panel, the result panel and the exit dialog, which take the touches there, the
    // wheel zooms nothing either.
    std::string allFound;
    for (const Point& q : play.positions) {
        allFound += tap(drawnAt(*pictureOf(at1x, 0), q)) + "wait 0.1\n";
    }
    const std::string wheel = "wheel " + std::to_string(at.x) + " " + std::to_string(at.y) + " 3\n";
    for (const std::string& panel : {std::string("click GameLayer/btn_pause\nwait 0.5\n"),
                                     allFound + "wait 3\n", std::string("key back\nwait 0.5\n")}) {
        TempDir under;
        const RunResult covered = e2e::runGame(play.prefix + panel + wheel + "dump " + play.box(true) + "\n",
                                               under.str(), play.args);
        ASSERT_NE(pictureOf(covered, 0), nullptr);
        EXPECT_NEAR((*pictureOf(covered, 0))["scale"][0].GetFloat(), 1.f, 1e-3f) << panel;
    }
}

// Every difference but the last found at 1x, then the last one zoomed in: the pictures are back at
// 1x when the level's result panel or the relay's next pair comes.
TEST(Zoom, TheLastFindOfALevelOrAPairTakesTheZoomBackTo1x) {
    for (const Play& play : {level("1170x2532"), relay("1170x2532")}) {
        SCOPED_TRACE(play.boxes);
        ASSERT_GE(play.positions.size(), 2u);
        // A level ends when its last star lands and the result panel opens; a pair at its last find.
        const std::string settle = play.boxes == "GameLayer/box_" ? "wait 2.5\n" : "wait 0.1\n";
        TempDir first;
        const RunResult at1x =
            e2e::runGame(play.prefix + "dump " + play.box(true) + "\n", first.str(), play.args);
        ASSERT_NE(pictureOf(at1x, 0), nullptr);
        std::string script = play.prefix;
        for (std::size_t i = 0; i + 1 < play.positions.size(); ++i) {
            script += tap(drawnAt(*pictureOf(at1x, 0), play.positions[i])) + "wait 0.1\n";
        }
        script += pinch(drawnAt(*pictureOf(at1x, 0), play.positions.back()), 2.f);
        TempDir second;
        const RunResult zoomed =
            e2e::runGame(script + "dump " + play.box(true) + "\n", second.str(), play.args);
        ASSERT_NE(pictureOf(zoomed, 0), nullptr);
        ASSERT_NEAR((*pictureOf(zoomed, 0))["scale"][0].GetFloat(), 2.f, 0.01f);
        const Point last = drawnAt(*pictureOf(zoomed, 0), play.positions.back());

        TempDir data;
        const RunResult r = e2e::runGame(script + tap(last) + settle + "dump " + play.box(true) + "\ndump " +
                                             play.box(false) + "\n",
                                         data.str(), play.args);
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(effects(r, "find.mp3"), play.positions.size());
        for (std::size_t n : {0u, 1u}) {
            ASSERT_NE(pictureOf(r, n), nullptr);
            EXPECT_NEAR((*pictureOf(r, n))["scale"][0].GetFloat(), 1.f, 0.01f);
            EXPECT_FALSE(pictureOf(r, n)->HasMember("view"));
        }
    }
}

TEST(Zoom, TheTimeUpAndOverPanelsShowTheRelayPairAt1x) {
    for (const char* video : {"on", "off"}) {
        SCOPED_TRACE(video);
        Play play = relay("1536x2048");
        play.args = std::string("--seed 11 --video ") + video + " --frame 1536x2048";
        TempDir first;
        const RunResult at1x =
            e2e::runGame(play.prefix + "dump " + play.box(true) + "\n", first.str(), play.args);
        ASSERT_NE(pictureOf(at1x, 0), nullptr);
        TempDir data;
        const RunResult r =
            e2e::runGame(play.prefix + pinch(drawnAt(*pictureOf(at1x, 0), {0, 0}), 3.f) + "dump " +
                             play.box(true) + "\nwait 95\ndump " + play.box(true) + "\n",
                         data.str(), play.args);
        ASSERT_EQ(r.exitCode, 0);
        ASSERT_NE(pictureOf(r, 1), nullptr);
        EXPECT_NEAR((*pictureOf(r, 0))["scale"][0].GetFloat(), 3.f, 0.01f);
        EXPECT_NEAR((*pictureOf(r, 1))["scale"][0].GetFloat(), 1.f, 0.01f);
        EXPECT_GE(effects(r, "snd_timeup.mp3"), 1u);
    }
}

// Quick misses run the clock out: the tap under way when time is up, and a miss still waiting out the
// double-tap time then, are never judged under the panels, so time is up once.
TEST(Zoom, NoMissLandsAfterTheRelayTimeIsUp) {
    Play play = relay("750x1334");
    TempDir first;
    const RunResult at1x =
        e2e::runGame(play.prefix + "dump " + play.box(true) + "\n", first.str(), play.args);
    ASSERT_NE(pictureOf(at1x, 0), nullptr);
    const Point left = drawnAt(*pictureOf(at1x, 0), {-250, 230});
    const Point right = drawnAt(*pictureOf(at1x, 0), {250, 230});
    for (const char* gap : {"0.2", "0.05"}) {
        SCOPED_TRACE(gap);
        std::ostringstream s;
        s << play.prefix << "wait 84\n";
        for (int i = 0; i < 15; ++i) {
            s << tap(left) << "wait " << gap << "\n" << tap(right) << "wait " << gap << "\n";
        }
        s << "wait 2\n";
        TempDir data;
        const RunResult r = e2e::runGame(s.str(), data.str(), play.args);
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_GE(effects(r, "snd_wrong.mp3"), 1u);
        EXPECT_EQ(effects(r, "snd_timeup.mp3"), 1u);
        EXPECT_EQ(r.countString("host", "hasVideoAd"), 1u);
    }
}

// A frame change (a rotation) while a miss waits out the double-tap time: a cross, if any, is where the
// finger was on the picture, not where that window point lies after the change.
TEST(Zoom, AMissJustBeforeAFrameChangeIsCrossedWhereItWasTapped) {
    const Play play = level("1536x2048");
    TempDir first;
    const RunResult at1x =
        e2e::runGame(play.prefix + "dump " + play.box(true) + "\n", first.str(), play.args);
    ASSERT_NE(pictureOf(at1x, 0), nullptr);
    const Point corner{-250, 230};
    TempDir data;
    const RunResult r = e2e::runGame(play.prefix + tap(drawnAt(*pictureOf(at1x, 0), corner)) +
                                         "frame 750x1334\nwait 0.5\ndump " + play.box(true) + "\n",
                                     data.str(), play.args);
    ASSERT_EQ(r.exitCode, 0);
    const rapidjson::Value* picture = pictureOf(r, 0);
    ASSERT_NE(picture, nullptr);
    const Point tapped = drawnAt(*picture, corner);
    for (const auto& mark : (*picture)["children"].GetArray()) {
        const WorldRect m = worldOf(mark);
        EXPECT_NEAR(m.x + m.w / 2, tapped.x, 0.5f);
        EXPECT_NEAR(m.y + m.h / 2, tapped.y, 0.5f);
    }
}

} // namespace
