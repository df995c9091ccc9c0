// Every screen and panel on the window shapes phones and pads have, with a safe area reserved at the
// top and bottom: full-window layers cover the whole window, the top bars stay within reach of the
// top edge and inside the safe area, lists and panels sit at the window's centre, and touches on the
// pictures still land where the differences are drawn.

#include "GameRun.hpp"
#include "GameSession.hpp"
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using e2e::GameSession;
using e2e::TempDir;
using e2e::level::worldOf;
using e2e::level::WorldRect;

// Height of every screen's design band, in design points.
constexpr float kBandHeight = 1334.f;

struct Frame {
    int width;
    int height;
    // What the display reserves, in frame pixels.
    int safeTop;
    int safeBottom;
};

std::string frameName(const Frame& f) {
    return std::to_string(f.width) + "x" + std::to_string(f.height);
}

// Everything a screen's checks need: the scene dump and the window in design points.
struct Screen {
    std::string name;
    GameSession::Object dump;
    float w = 0.f;
    float h = 0.f;
    float safeTop = 0.f;
    float safeBottom = 0.f;
    // The part of the top strip the bars keep out of: all of it where the window has that much height
    // to spare above the design band, else the spare height only (the bars keep their place in the
    // band rather than sit on the pictures).
    float topKeptClear = 0.f;

    const rapidjson::Value* node(const std::string& path) const {
        const rapidjson::Value* n = e2e::dumpPath(&(*dump)["dump"], path);
        EXPECT_TRUE(n) << name << ": no " << path;
        return n;
    }
    // The first node showing `image`, depth first.
    static const rapidjson::Value* withImage(const rapidjson::Value& n, const std::string& image) {
        if (n.HasMember("image") && image == n["image"].GetString()) {
            return &n;
        }
        for (const auto& child : n["children"].GetArray()) {
            if (const auto* found = withImage(child, image)) {
                return found;
            }
        }
        return nullptr;
    }

    void covers(const rapidjson::Value* n, const std::string& what) const {
        if (!n) {
            return;
        }
        const WorldRect r = worldOf(*n);
        EXPECT_TRUE(r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= w - 0.5f && r.y + r.h >= h - 0.5f)
            << name << ": " << what << " [" << r.x << ", " << r.y << ", " << r.w << ", " << r.h
            << "] leaves part of the " << w << " x " << h << " window uncovered";
    }
    void covers(const std::string& path) const { covers(node(path), path); }

    // Within `reach` of the window's top edge and below the reserved strip (the first row of a bar is
    // within 60 points, a second row within 160).
    void nearTop(const rapidjson::Value* n, const std::string& what, float reach = 60.f) const {
        if (!n) {
            return;
        }
        const WorldRect r = worldOf(*n);
        const float top = r.y + r.h;
        EXPECT_LE(top, h - topKeptClear + 0.5f) << name << ": " << what << " reaches into the safe area";
        EXPECT_GE(top, h - safeTop - reach) << name << ": " << what << " is far from the top edge";
    }
    void nearTop(const std::string& path, float reach = 60.f) const { nearTop(node(path), path, reach); }

    void centred(const rapidjson::Value* n, const std::string& what) const {
        if (!n) {
            return;
        }
        EXPECT_NEAR(e2e::worldCentre(*n).first, w / 2, 1.f) << name << ": " << what << " is off centre";
    }
    void centred(const std::string& path) const { centred(node(path), path); }

    // `path` lies across no side of `frame`, as a badge on a panel should.
    void inside(const std::string& path, const std::string& frame) const {
        const auto* n = node(path);
        const auto* f = node(frame);
        if (!n || !f) {
            return;
        }
        const WorldRect r = worldOf(*n);
        const WorldRect o = worldOf(*f);
        EXPECT_TRUE(r.x >= o.x - 0.5f && r.y >= o.y - 0.5f && r.x + r.w <= o.x + o.w + 0.5f &&
                    r.y + r.h <= o.y + o.h + 0.5f)
            << name << ": " << path << " sticks out of " << frame;
    }

    // The lowest edge of the top bar lies above `path`'s top: the bar does not cover it.
    void below(const std::vector<std::string>& bar, const std::string& path) const {
        float lowest = h;
        for (const auto& b : bar) {
            if (const auto* n = node(b)) {
                lowest = std::min(lowest, worldOf(*n).y);
            }
        }
        if (const auto* n = node(path)) {
            const WorldRect r = worldOf(*n);
            EXPECT_LE(r.y + r.h, lowest + 0.5f) << name << ": the top bar covers " << path;
        }
    }
};

// A game session on one frame, which a test may change while the game runs.
class ScreenRun : public ::testing::Test {
protected:
    void start(const Frame& f) {
        m_frame = f;
        m_game = std::make_unique<GameSession>(
            e2e::binary(),
            std::vector<std::string>{"--data", m_data.str(), "--assets", SPOTDIFF_ASSET_ROOT, "--frame",
                                     frameName(f), "--safe-area",
                                     std::to_string(f.safeTop) + "," + std::to_string(f.safeBottom),
                                     "--video", "on", "--seed", "7"},
            (m_data.path() / "stderr").string());
        m_game->observe([this](const rapidjson::Document& d) {
            if (d.HasMember("audio") && d.HasMember("file") &&
                std::string(d["file"].GetString()) == "find.mp3") {
                ++m_finds;
            }
            if (d.HasMember("error")) {
                ADD_FAILURE() << d["error"].GetString();
            }
        });
        ASSERT_TRUE(m_game->started());
    }
    void TearDown() override {
        if (m_game) {
            EXPECT_EQ(m_game->finish(), 0);
        }
    }
    // The frame changes to `f`'s size (a resized window, a rotation); the safe area stays the one
    // given at the start, in pixels.
    void reshape(const Frame& f) {
        run("frame " + frameName(f) + "\nwait 0.1");
        m_frame.width = f.width;
        m_frame.height = f.height;
    }

    void run(const std::string& commands) {
        std::stringstream lines(commands);
        for (std::string line; std::getline(lines, line);) {
            m_game->send(line);
        }
    }
    Screen look(const std::string& name) {
        Screen s;
        s.name = name;
        s.dump = m_game->ask("dump", "dump");
        if (!s.dump || !s.dump->HasMember("dump")) {
            ADD_FAILURE() << name << ": no dump";
            s.dump = std::make_unique<rapidjson::Document>();
            s.dump->Parse(R"({"dump": {"world": [0, 0, 0, 0], "children": []}})");
        }
        const auto& world = (*s.dump)["dump"]["world"];
        s.w = world[2].GetFloat();
        s.h = world[3].GetFloat();
        const float perPixel = s.h / static_cast<float>(m_frame.height);
        s.safeTop = static_cast<float>(m_frame.safeTop) * perPixel;
        s.safeBottom = static_cast<float>(m_frame.safeBottom) * perPixel;
        EXPECT_NEAR(s.w / s.h, static_cast<float>(m_frame.width) / static_cast<float>(m_frame.height), 1e-3f)
            << name << ": the window does not have the frame's shape";
        s.topKeptClear = std::clamp((s.h - kBandHeight) / 2, 0.f, s.safeTop);
        return s;
    }
    // A panel over the screen: its backdrop covers the window and its parts are centred.
    void panel(const std::string& name, const std::string& backdrop,
               std::initializer_list<const char*> centred) {
        const Screen s = look(name);
        s.covers(backdrop);
        for (const char* part : centred) {
            s.centred(part);
        }
    }
    std::string tapAt(const rapidjson::Value* n) const {
        if (!n) {
            return "";
        }
        const auto [x, y] = e2e::worldCentre(*n);
        return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    // A tap on level-table position `p` of the picture inside `box`.
    std::string tapFind(const Screen& s, const std::string& box, e2e::level::Point p) const {
        const auto* picture = e2e::level::pictureIn(s.node(box));
        if (!picture) {
            ADD_FAILURE() << "no picture in " << box;
            return "";
        }
        const WorldRect r = worldOf(*picture);
        return "tap " + std::to_string(r.x + (p.x + 295.f) * r.w / 590.f) + " " +
               std::to_string(r.y + (p.y + 275.f) * r.h / 550.f) + "\n";
    }

    // The level screen, with its top bar checked against the window's top edge and the pictures
    // against its centre.
    Screen lookAtLevel(const std::string& name) {
        Screen s = look(name);
        const std::vector<std::string> bar = {"GameLayer/star_plate", "GameLayer/model_level/btn_back",
                                              "GameLayer/model_level/btn_show",
                                              "GameLayer/model_level/image_tip", "GameLayer/btn_pause"};
        for (const auto& b : bar) {
            s.nearTop(b, b.ends_with("image_tip") ? 160.f : 60.f);
        }
        const auto* stars = e2e::level::starBar(s.node("GameLayer"));
        EXPECT_TRUE(stars && stars->HasMember("children") && (*stars)["children"].Size() > 0) << name;
        if (stars && stars->HasMember("children") && (*stars)["children"].Size() > 0) {
            s.nearTop(&(*stars)["children"][0], "the star bar");
        }
        s.below(bar, "GameLayer/box_top");
        s.centred("GameLayer/box_top");
        s.centred("GameLayer/box_bottom");
        return s;
    }
    // The same for the relay screen.
    Screen lookAtRelay(const std::string& name) {
        Screen s = look(name);
        const std::vector<std::string> bar = {
            "GameLayer2/model_relay/image_score_3", "GameLayer2/model_relay/score",
            "GameLayer2/model_relay/btn_pass", "GameLayer2/model_relay/loading_bg", "GameLayer2/btn_pause"};
        for (const auto& b : bar) {
            s.nearTop(b, b.ends_with("loading_bg") ? 160.f : 60.f);
        }
        s.below(bar, "GameLayer2/box_top");
        s.centred("GameLayer2/box_top");
        s.centred("GameLayer2/box_bottom");
        return s;
    }
    // A tap on the `fromLast`-th last difference of the relay pair on show, on its bottom picture.
    std::string relayFind(const Screen& s, std::size_t fromLast) const {
        const auto* picture = e2e::level::pictureIn(s.node("GameLayer2/box_top"));
        if (!picture) {
            ADD_FAILURE() << s.name << ": no relay picture";
            return "";
        }
        const std::string image = (*picture)["image"].GetString();
        const int picId = std::stoi(image.substr(image.rfind("1-") + 2));
        const auto& table = e2e::level::table();
        const auto pair =
            std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.second.picId == picId; });
        if (pair == table.end() || pair->second.positions.size() < fromLast) {
            ADD_FAILURE() << s.name << ": no such difference in " << image;
            return "";
        }
        const auto& positions = pair->second.positions;
        return tapFind(s, "GameLayer2/box_bottom", positions[positions.size() - fromLast]);
    }

    // The finds heard so far, once the game has answered everything sent before.
    int findsSoFar() {
        m_game->ask("userdata", "userdata");
        return m_finds;
    }

    Frame m_frame{};
    TempDir m_data;
    std::unique_ptr<GameSession> m_game;
    int m_finds = 0;
};

class Screens : public ScreenRun, public ::testing::WithParamInterface<Frame> {
protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(Screens, EveryScreenFitsTheWindowAndItsSafeArea) {
    run("wait 1.5");
    {
        const Screen s = look("loading");
        const auto& scene = (*s.dump)["dump"];
        s.covers(Screen::withImage(scene, "Loading.png"), "the loading picture");
        const auto* bar = Screen::withImage(scene, "Loading1.png");
        ASSERT_TRUE(bar);
        EXPECT_GT(worldOf(*bar).w, 5 * worldOf(*bar).h) << "the loading bar lies across the screen";
        s.centred(bar, "the loading bar");
    }
    run("wait 2.7");
    {
        const Screen s = look("home");
        s.covers("BgLayer/game_bg");
        s.covers("HomeLayer/BG");
        s.nearTop("HomeLayer/panel_home/btn_music_on");
        s.centred("HomeLayer/panel_home/btn_level");
    }
    run("click HomeLayer/btn_relay\nwait 0.3");
    panel("relay rules", "HomeLayer/panel_relay", {"HomeLayer/panel_relay/bg_relay"});
    run("click HomeLayer/btn_exit\nwait 0.3\nclick HomeLayer/btn_level\nwait 0.5");
    {
        const Screen s = look("level list");
        s.covers("LevelLayer/bg");
        s.nearTop("LevelLayer/btn_back");
        s.nearTop("LevelLayer/title");
        s.centred("LevelLayer/title");
        s.centred("LevelLayer/Page/level");
    }
    run("click LevelLayer/Page/level\nwait 0.5");
    panel("level detail", "LevelLayer/finish_panel", {"LevelLayer/finish_panel/bg_go"});
    run("click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.5");
    const auto& positions = e2e::level::record(1).positions;
    std::string backButton;
    std::string rest;
    {
        const Screen s = lookAtLevel("level");
        run(tapFind(s, "GameLayer/box_top", positions[0]) + "wait 1.5\n" +
            tapFind(s, "GameLayer/box_bottom", positions[1]) + "wait 1.5");
        backButton = tapAt(s.node("GameLayer/model_level/btn_back")) + "wait 0.3";
        // The rest, for the result panel later.
        for (std::size_t i = 2; i < positions.size(); ++i) {
            rest += tapFind(s, "GameLayer/box_top", positions[i]) + "wait 0.2\n";
        }
    }
    run("click GameLayer/btn_pause\nwait 0.3");
    panel("pause", "PauseLayer/mask", {"PauseLayer/bg_pause"});
    // The pause panel takes the touch on the back button it covers.
    run(backButton +
        "\nclick PauseLayer/btn_resume\nwait 0.3\nclick GameLayer/model_level/btn_show\nwait 0.3");
    {
        const Screen s = look("video offer");
        s.centred("GameLayer");
        s.covers("VideoLayer/Panel_video");
        s.centred("VideoLayer/Panel_video/bg_video");
    }
    run("click VideoLayer/Panel_video/btn_video\nwait 0.2\nvideo closed\nwait 0.3");
    panel("video reward", "VideoLayer/Panel_chaozhao", {"VideoLayer/Panel_chaozhao/bg_reward"});
    run("click VideoLayer/Panel_chaozhao/btn_cz\nwait 2\n" + rest + "wait 2.5");
    panel("level result", "GameLayer/panel_over", {"GameLayer/panel_over/bg_over"});
    EXPECT_GE(m_finds, 2) << "finds on both pictures land where the differences are drawn";
    const int levelFinds = m_finds;
    run("click GameLayer/panel_over/bg_over/btn_close\nwait 0.3\nclick LevelLayer/btn_back\nwait 0.3\n"
        "click HomeLayer/btn_relay\nwait 0.3\nclick HomeLayer/btn_challenge\nwait 4");
    {
        const Screen s = lookAtRelay("relay");
        // A difference of the pair on show, found where it is drawn.
        run(relayFind(s, 1) + "wait 0.5");
    }
    run("wait 95");
    panel("time up", "GameLayer2/panel_over",
          {"GameLayer2/panel_over/bg_timeup", "GameLayer2/panel_over/btn_addtime"});
    run("click GameLayer2/panel_over/btn_giveup\nwait 0.5");
    panel("over", "OverLayer/mask", {"OverLayer/bg_result", "OverLayer/btn_again"});
    look("over").inside("OverLayer/new_best", "OverLayer/bg_result");
    run("click OverLayer/btn_home\nwait 0.5\nkey back\nwait 0.5");
    {
        const Screen s = look("exit dialog");
        s.covers(Screen::withImage((*s.dump)["dump"], "bg_rank.png"), "the exit dialog's backdrop");
    }
    EXPECT_EQ(m_finds, levelFinds + 1) << "the relay find lands where the difference is drawn";
    run("quit");
}

// The frame changes shape while a level and a relay run (a rotation to another device's shape, a
// resized window): the screens, the panels shown and the bars are placed for the new window at once,
// the state goes on, and a find still lands where the difference is drawn.
TEST_F(ScreenRun, FrameChangesMidLevelAndMidRelayKeepEveryScreenFittedAndTouchesExact) {
    const Frame tall{1170, 2532, 0, 0};
    const Frame pad{1536, 2048, 0, 0};
    start(Frame{750, 1334, 60, 40});
    run("wait 1.5");
    reshape(tall);
    {
        const Screen s = look("loading on 1170x2532");
        const auto& scene = (*s.dump)["dump"];
        s.covers(Screen::withImage(scene, "Loading.png"), "the loading picture");
        s.centred(Screen::withImage(scene, "Loading1.png"), "the loading bar");
    }
    reshape(Frame{750, 1334, 0, 0});
    run("wait 2.6\nclick HomeLayer/btn_level\nwait 0.5\nclick LevelLayer/Page/level\nwait 0.5\n"
        "click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.5");
    const auto& positions = e2e::level::record(1).positions;
    lookAtLevel("level on 750x1334");
    reshape(tall);
    {
        const Screen s = lookAtLevel("level on 1170x2532");
        s.covers("BgLayer/game_bg");
        run(tapFind(s, "GameLayer/box_top", positions[0]) + "wait 1.5");
    }
    EXPECT_EQ(findsSoFar(), 1) << "a find after the change to 1170x2532 lands where it is drawn";
    run("click GameLayer/btn_pause\nwait 0.3");
    panel("pause on 1170x2532", "PauseLayer/mask", {"PauseLayer/bg_pause"});
    reshape(pad);
    panel("pause on 1536x2048", "PauseLayer/mask", {"PauseLayer/bg_pause"});
    run("click PauseLayer/btn_resume\nwait 0.3");
    {
        const Screen s = lookAtLevel("level on 1536x2048");
        s.covers("BgLayer/game_bg");
        run(tapFind(s, "GameLayer/box_bottom", positions[1]) + "wait 1.5");
    }
    EXPECT_EQ(findsSoFar(), 2) << "a find after the change to 1536x2048 lands where it is drawn";
    run("click GameLayer/model_level/btn_back\nwait 0.3");
    {
        // Entered after the change: placed for the window as it is now.
        const Screen s = look("level list on 1536x2048");
        s.covers("LevelLayer/bg");
        s.nearTop("LevelLayer/btn_back");
        s.centred("LevelLayer/title");
    }
    run("click LevelLayer/btn_back\nwait 0.3\nclick HomeLayer/btn_relay\nwait 0.3\n"
        "click HomeLayer/btn_challenge\nwait 4");
    lookAtRelay("relay on 1536x2048");
    reshape(tall);
    {
        const Screen s = lookAtRelay("relay on 1170x2532");
        s.covers("BgLayer/game_bg");
        run(relayFind(s, 1) + "wait 0.5");
    }
    EXPECT_EQ(findsSoFar(), 3) << "a relay find after the change to 1170x2532 lands where it is drawn";
    reshape(pad);
    {
        const Screen s = lookAtRelay("relay on 1536x2048");
        run(relayFind(s, 2) + "wait 0.5");
    }
    EXPECT_EQ(findsSoFar(), 4) << "a relay find after the change to 1536x2048 lands where it is drawn";
    reshape(Frame{750, 1334, 0, 0});
    lookAtRelay("relay back on 750x1334");
    run("wait 120");
    panel("time up on 750x1334", "GameLayer2/panel_over",
          {"GameLayer2/panel_over/bg_timeup", "GameLayer2/panel_over/btn_addtime"});
    run("quit");
}

// Phones of 16:9 (no notch, the status bar hidden as games do; and one showing its status bar, with
// no height to spare for it), 19.5:9 and 20:9 with a notch and a home indicator, a small one, pads of
// 4:3 at two sizes (the larger with a home indicator) and the class between.
INSTANTIATE_TEST_SUITE_P(Frames, Screens,
                         ::testing::Values(Frame{750, 1334, 0, 0}, Frame{1080, 1920, 72, 0},
                                           Frame{750, 1624, 88, 68}, Frame{1080, 2400, 130, 70},
                                           Frame{1170, 2532, 141, 102}, Frame{640, 1136, 0, 0},
                                           Frame{768, 1024, 0, 0}, Frame{1536, 2048, 0, 40},
                                           Frame{1000, 1500, 0, 0}),
                         [](const ::testing::TestParamInfo<Frame>& p) { return frameName(p.param); });

} // namespace
