// The window changes shape while a screen is shown (a foldable opened or closed, a rotation, a
// resized window), between every two of eight shapes in both directions: every control stays wholly
// on screen and inside the safe area, each touch area is large enough to hit on every frame, and the
// exit dialog keeps every touch from the screens beneath it.

#include "GameRun.hpp"
#include "GameSession.hpp"
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using e2e::GameSession;
using e2e::TempDir;
using e2e::level::WorldRect;

constexpr float kBandHeight = 1334.f;

struct Shape {
    int width;
    int height;
    // Frame pixels a point (a density-independent pixel on Android) on the device of this shape.
    float pixelsPerPoint;
};

std::string nameOf(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// 16:9, 19.5:9 and 20:9 phones, a 19.5:9 phone at three pixels a point, a pad, the class between
// phones and pads, and a foldable's inner screen in both orientations.
const std::vector<Shape> kShapes = {{750, 1334, 2.f},  {750, 1624, 2.f},  {1080, 2400, 2.75f},
                                    {1170, 2532, 3.f}, {768, 1024, 1.f},  {1000, 1500, 2.f},
                                    {1768, 2208, 2.6f}, {2208, 1768, 2.6f}};

// What the display reserves at the top and bottom, in frame pixels; kept through every change.
constexpr int kSafeTop = 90;
constexpr int kSafeBottom = 60;

// A walk through the shapes that makes every ordered change of two shapes exactly once.
std::vector<std::size_t> everyChange(std::size_t n) {
    std::vector<std::vector<std::size_t>> left(n);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = n; b-- > 0;) {
            if (a != b) {
                left[a].push_back(b);
            }
        }
    }
    std::vector<std::size_t> stack{0};
    std::vector<std::size_t> walk;
    while (!stack.empty()) {
        const std::size_t at = stack.back();
        if (left[at].empty()) {
            walk.push_back(at);
            stack.pop_back();
        } else {
            stack.push_back(left[at].back());
            left[at].pop_back();
        }
    }
    std::reverse(walk.begin(), walk.end());
    return walk;
}

WorldRect rectOf(const rapidjson::Value& n, const char* key) {
    const auto& r = n[key];
    return {r[0].GetFloat(), r[1].GetFloat(), r[2].GetFloat(), r[3].GetFloat()};
}

bool centreInside(const WorldRect& r, float w, float h) {
    const float x = r.x + r.w / 2;
    const float y = r.y + r.h / 2;
    return x >= 0.f && x <= w && y >= 0.f && y <= h;
}

// A shown control: a visible button or number, or one of the named pictures of the top bars.
bool isControl(const rapidjson::Value& n) {
    const std::string kind = n["kind"].GetString();
    const std::string name = n["name"].GetString();
    return kind == "button" || kind == "textatlas" || kind == "menuitem" || name == "image_score_3" ||
           name == "loading_bg" || name == "star_plate" || name == "image_tip" || name == "title";
}

struct Control {
    std::string path;
    WorldRect drawn;
    bool touchable = false;
    WorldRect touch;
    bool text = false;
};

// The controls the player can see: layers and panels moved out of the window (the pages of the level
// list other than the one shown among them) and hidden nodes are left out.
void collect(const rapidjson::Value& n, const std::string& path, float w, float h, std::vector<Control>& out) {
    if (!n["visible"].GetBool()) {
        return;
    }
    const std::string kind = n["kind"].GetString();
    const WorldRect r = rectOf(n, "world");
    if ((kind == "panel" || kind == "node" || kind == "layer") && r.w > 0.f && !centreInside(r, w, h)) {
        return;
    }
    if (isControl(n)) {
        Control c{path, r, false, {}, kind == "textatlas"};
        if (n.HasMember("touch")) {
            c.touchable = true;
            c.touch = rectOf(n, "touch");
        }
        out.push_back(c);
    }
    for (const auto& child : n["children"].GetArray()) {
        collect(child, path + "/" + child["name"].GetString(), w, h, out);
    }
}

// The exit dialogs in a dump: layers at z-order 300 of the main scene.
std::vector<const rapidjson::Value*> dialogsIn(const rapidjson::Value& scene) {
    std::vector<const rapidjson::Value*> out;
    for (const auto& main : scene["children"].GetArray()) {
        for (const auto& child : main["children"].GetArray()) {
            if (child["kind"] == "layer" && child["z"].GetInt() == 300) {
                out.push_back(&child);
            }
        }
    }
    return out;
}

class FrameChangeRun : public ::testing::Test {
protected:
    void start(const Shape& shape) {
        m_shape = shape;
        m_game = std::make_unique<GameSession>(
            e2e::binary(),
            std::vector<std::string>{"--data", m_data.str(), "--assets", SPOTDIFF_ASSET_ROOT, "--frame",
                                     nameOf(shape), "--safe-area",
                                     std::to_string(kSafeTop) + "," + std::to_string(kSafeBottom), "--video",
                                     "on", "--seed", "7"},
            (m_data.path() / "stderr").string());
        m_game->observe([this](const rapidjson::Document& d) {
            if (d.HasMember("audio") && d.HasMember("file") && std::string(d["file"].GetString()) == "find.mp3") {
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
            m_game->send("quit");
            EXPECT_EQ(m_game->finish(), 0);
        }
    }
    void run(const std::string& commands) {
        std::stringstream lines(commands);
        for (std::string line; std::getline(lines, line);) {
            m_game->send(line);
        }
    }
    void reshape(const Shape& shape) {
        run("frame " + nameOf(shape) + "\nwait 0.1");
        m_shape = shape;
    }
    // The controls on screen now, with the window's size in design points.
    std::vector<Control> controls(float& w, float& h) {
        const GameSession::Object dump = m_game->ask("dump", "dump");
        std::vector<Control> out;
        if (!dump || !dump->HasMember("dump")) {
            ADD_FAILURE() << "no dump";
            return out;
        }
        const auto& root = (*dump)["dump"];
        w = root["world"][2].GetFloat();
        h = root["world"][3].GetFloat();
        collect(root, "", w, h, out);
        return out;
    }
    int starsOfLevelOne() {
        const GameSession::Object store = m_game->ask("userdata", "userdata");
        if (!store || !store->HasMember("userdata") || !(*store)["userdata"].HasMember("user_data_level_stars_1")) {
            return 0;
        }
        return (*store)["userdata"]["user_data_level_stars_1"].GetInt();
    }
    int findsSoFar() {
        m_game->ask("userdata", "userdata");
        return m_finds;
    }

    // Every control lies wholly in the window and clear of the reserved strips, as far as the window
    // has height to spare beyond the design band for them (on a 16:9 phone the top bar keeps its
    // place in the band and reaches into the status bar).
    void expectAllPlaced(const std::string& what, std::size_t atLeast) {
        float w = 0.f;
        float h = 0.f;
        const std::vector<Control> shown = controls(w, h);
        const float perPixel = h / static_cast<float>(m_shape.height);
        const float spare = std::max(0.f, (h - kBandHeight) / 2);
        const float top = h - std::min(spare, kSafeTop * perPixel);
        const float bottom = std::min(spare, kSafeBottom * perPixel);
        EXPECT_GE(shown.size(), atLeast) << what << ": controls missing";
        for (const Control& c : shown) {
            const WorldRect& r = c.drawn;
            EXPECT_TRUE(r.x >= -0.5f && r.x + r.w <= w + 0.5f && r.y >= bottom - 0.5f && r.y + r.h <= top + 0.5f)
                << what << ": " << c.path << " [" << r.x << ".." << r.x + r.w << ", " << r.y << ".." << r.y + r.h
                << "] leaves the " << w << " x " << h << " window or its safe area (y " << bottom << ".." << top
                << ")";
        }
    }

    Shape m_shape{};
    TempDir m_data;
    std::unique_ptr<GameSession> m_game;
    int m_finds = 0;
};

struct ScreenCase {
    const char* name;
    // Commands from the home screen to the screen under test.
    const char* reach;
    // The least number of controls the screen shows.
    std::size_t controls;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameChanges : public FrameChangeRun, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FrameChanges, EveryChangeBetweenTwoShapesKeepsEveryControlOnScreenAndInsideTheSafeArea) {
    const std::vector<std::size_t> walk = everyChange(kShapes.size());
    ASSERT_EQ(walk.size(), kShapes.size() * (kShapes.size() - 1) + 1);
    start(kShapes[walk.front()]);
    run(std::string("wait 4.2\n") + GetParam().reach);
    expectAllPlaced(std::string(GetParam().name) + " on " + nameOf(m_shape), GetParam().controls);
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const std::string from = nameOf(m_shape);
        reshape(kShapes[walk[i]]);
        expectAllPlaced(std::string(GetParam().name) + ", " + from + " -> " + nameOf(m_shape), GetParam().controls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FrameChanges,
    ::testing::Values(ScreenCase{"home", "", 3},
                      ScreenCase{"level list", "click HomeLayer/btn_level\nwait 0.5", 3},
                      ScreenCase{"level detail",
                                 "click HomeLayer/btn_level\nwait 0.5\nclick LevelLayer/Page/level\nwait 0.5", 5},
                      ScreenCase{"level", "click HomeLayer/btn_level\nwait 0.5\nclick LevelLayer/Page/level\nwait 0.5\n"
                                          "click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.5",
                                 5},
                      ScreenCase{"relay", "click HomeLayer/btn_relay\nwait 0.3\nclick HomeLayer/btn_challenge\nwait 4", 6},
                      ScreenCase{"relay paused", "click HomeLayer/btn_relay\nwait 0.3\nclick HomeLayer/btn_challenge\n"
                                                 "wait 4\nclick GameLayer2/btn_pause\nwait 0.3",
                                 3}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) {
        std::string name = p.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Each control takes touches over at least 44 points on every frame, the phone guideline, even
// where its picture is smaller; the small phone of 640 x 1136 is the hardest case. On phones every
// number the game writes is at least 2 mm tall (a point is 1/163 inch).
TEST_F(FrameChangeRun, TouchAreasAreFortyFourPointsOnEveryFrameAndNumbersTwoMillimetresOnPhones) {
    constexpr float kMillimetresPerPoint = 25.4f / 163.f;
    std::vector<Shape> frames = kShapes;
    frames.push_back({640, 1136, 2.f});
    frames.push_back({1536, 2048, 2.f});
    start(frames.front());
    const char* const tour[] = {
        "",
        "click HomeLayer/btn_relay\nwait 0.3",
        "click HomeLayer/btn_exit\nwait 0.3\nclick HomeLayer/btn_level\nwait 0.5",
        "click LevelLayer/Page/level\nwait 0.5",
        "click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.5",
        "click GameLayer/btn_pause\nwait 0.3",
        "click PauseLayer/btn_resume\nwait 0.3\nclick GameLayer/model_level/btn_back\nwait 0.3\n"
        "click LevelLayer/btn_back\nwait 0.3\nclick HomeLayer/btn_relay\nwait 0.3\nclick HomeLayer/btn_challenge\n"
        "wait 4",
        "key back\nwait 0.3",
    };
    run("wait 4.2");
    for (const char* step : tour) {
        run(step);
        for (const Shape& f : frames) {
            reshape(f);
            float w = 0.f;
            float h = 0.f;
            const float pointsPerDesign = static_cast<float>(f.width) / f.pixelsPerPoint;
            const bool phone = static_cast<float>(std::max(f.width, f.height)) >
                               1.51f * static_cast<float>(std::min(f.width, f.height));
            for (const Control& c : controls(w, h)) {
                if (phone && c.text) {
                    const float mm = c.drawn.h * pointsPerDesign / w * kMillimetresPerPoint;
                    EXPECT_GE(mm, 2.f) << nameOf(f) << ": " << c.path << " is " << mm << " mm tall";
                }
                if (!c.touchable) {
                    continue;
                }
                const float least = std::min(c.touch.w, c.touch.h) * pointsPerDesign / w;
                EXPECT_GE(least, 44.f - 1e-3f) << nameOf(f) << ": " << c.path << " takes touches over " << least
                                       << " points only";
            }
        }
    }
}

// While the exit dialog is up, a tap on the pictures finds nothing and stores nothing, the level's
// back button under it does not leave the level, and further key releases open no second dialog.
// Its "Stay" closes it and play goes on as before.
TEST_F(FrameChangeRun, TheExitDialogKeepsEveryTouchFromTheScreensBeneath) {
    start(kShapes.front());
    run("wait 4.2\nclick HomeLayer/btn_level\nwait 0.5\nclick LevelLayer/Page/level\nwait 0.5\n"
        "click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.5");
    const GameSession::Object dump = m_game->ask("dump", "dump");
    ASSERT_TRUE(dump && dump->HasMember("dump"));
    const auto& root = (*dump)["dump"];
    const auto* picture = e2e::level::pictureIn(e2e::dumpPath(&root, "GameLayer/box_top"));
    const auto* back = e2e::dumpPath(&root, "GameLayer/model_level/btn_back");
    ASSERT_TRUE(picture && back);
    const WorldRect p = e2e::level::worldOf(*picture);
    const auto where = e2e::level::record(1).positions[0];
    const std::string find = "tap " + std::to_string(p.x + (where.x + 295.f) * p.w / 590.f) + " " +
                             std::to_string(p.y + (where.y + 275.f) * p.h / 550.f) + "\nwait 1.5";
    const auto [bx, by] = e2e::worldCentre(*back);
    const std::string backTap = "tap " + std::to_string(bx) + " " + std::to_string(by) + "\nwait 0.3";

    run("key back\nwait 0.3\n" + find + "\n" + backTap + "\nkey back\nwait 0.3");
    EXPECT_EQ(findsSoFar(), 0) << "a tap through the dialog found a difference";
    {
        const GameSession::Object after = m_game->ask("dump", "dump");
        const auto& scene = (*after)["dump"];
        const WorldRect level = e2e::level::worldOf(*e2e::dumpPath(&scene, "GameLayer"));
        EXPECT_TRUE(centreInside(level, scene["world"][2].GetFloat(), scene["world"][3].GetFloat()))
            << "the back button under the dialog left the level";
        EXPECT_EQ(dialogsIn(scene).size(), 1u);
    }
    EXPECT_EQ(starsOfLevelOne(), 0) << "a tap through the dialog stored a star";

    // The dialog's own "Stay" (its second item) still works; afterwards the same tap finds.
    const GameSession::Object open = m_game->ask("dump", "dump");
    const rapidjson::Value* stay = nullptr;
    for (const rapidjson::Value* dialog : dialogsIn((*open)["dump"])) {
        for (const auto& part : (*dialog)["children"].GetArray()) {
            if (part["kind"] == "menu" && part["children"].Size() == 2) {
                stay = &part["children"][1];
            }
        }
    }
    ASSERT_TRUE(stay) << "no Stay item in the dialog";
    const auto [sx, sy] = e2e::worldCentre(*stay);
    // Held down, Stay shows its pressed look: its picture drawn darker.
    run("down " + std::to_string(sx) + " " + std::to_string(sy));
    {
        const GameSession::Object held = m_game->ask("dump", "dump");
        int darkShown = 0;
        for (const rapidjson::Value* dialog : dialogsIn((*held)["dump"])) {
            for (const auto& part : (*dialog)["children"].GetArray()) {
                if (part["kind"] != "menu" || part["children"].Size() != 2) {
                    continue;
                }
                for (const auto& look : part["children"][1]["children"].GetArray()) {
                    darkShown += look["visible"].GetBool() && look["color"][0].GetInt() < 255 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(darkShown, 1) << "Stay held down shows no pressed look";
    }
    // Let go away from it: nothing happens, the dialog stays.
    run("up 5 5\nwait 0.1");
    EXPECT_EQ(dialogsIn((*m_game->ask("dump", "dump"))["dump"]).size(), 1u);
    run("tap " + std::to_string(sx) + " " + std::to_string(sy) + "\nwait 0.3\n" + find);
    EXPECT_EQ(findsSoFar(), 1) << "after Stay, the tap finds";
    EXPECT_EQ(starsOfLevelOne(), 1);
}

// The 3-2-1-GO count-down stands at the middle of the two pictures, on the shape the run starts on
// and after every change of shape while it counts.
TEST_F(FrameChangeRun, TheCountDownStaysCentredOnThePicturesThroughFrameChanges) {
    start(kShapes[4]);
    run("wait 4.2\nclick HomeLayer/btn_relay\nwait 0.3\nclick HomeLayer/btn_challenge\nwait 0.1");
    for (const Shape& shape : {kShapes[4], kShapes[2], kShapes[5], kShapes[7]}) {
        reshape(shape);
        const GameSession::Object dump = m_game->ask("dump GameLayer2", "dump");
        ASSERT_TRUE(dump && dump->HasMember("dump"));
        const auto& relay = (*dump)["dump"];
        const rapidjson::Value* shown = nullptr;
        for (const auto& child : relay["children"].GetArray()) {
            const std::string image = child.HasMember("image") ? child["image"].GetString() : "";
            if (child["visible"].GetBool() && (image == "pic/1.png" || image == "pic/2.png" || image == "pic/3.png")) {
                shown = &child;
            }
        }
        ASSERT_TRUE(shown) << nameOf(shape) << ": no count-down number on show";
        const WorldRect top = e2e::level::worldOf(*e2e::dumpPath(&relay, "box_top"));
        const WorldRect bottom = e2e::level::worldOf(*e2e::dumpPath(&relay, "box_bottom"));
        const auto [x, y] = e2e::worldCentre(*shown);
        EXPECT_NEAR(x, top.x + top.w / 2, 1.f) << nameOf(shape);
        EXPECT_NEAR(y, (top.y + top.h + bottom.y) / 2, 1.f) << nameOf(shape);
        run("wait 0.3");
    }
}

} // namespace
