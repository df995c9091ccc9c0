// Whole games played through the automation driver the way a player would: every one of the sixty
// levels solved from the level list, and a relay run through many pairs until its time runs out.
// Where to touch comes from the generated level table and the boxes' world rectangles in a dump.

#include "GameSession.hpp"
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::GameSession;
using e2e::TempDir;
using e2e::level::Point;
namespace lv = e2e::level;

struct Window {
    float w = 0.f;
    float h = 0.f;
};

// The window point over table position `p` on the picture in `box` (a dumped box_top): the box's
// world centre plus the position, scaled as the box is.
Point onBox(const rapidjson::Value& box, Point p) {
    const auto [cx, cy] = e2e::worldCentre(box);
    return {cx + p.x * box["scale"][0].GetFloat(), cy + p.y * box["scale"][1].GetFloat()};
}

std::string tapAt(Point p) {
    std::ostringstream s;
    s << "tap " << p.x << " " << p.y;
    return s.str();
}

// The picture id a dumped box shows ("1-<id>.jpg" or "1-<id>a.jpg"), or 0.
int shownPicture(const rapidjson::Value* box) {
    const rapidjson::Value* picture = lv::pictureIn(box);
    if (!picture) {
        return 0;
    }
    const std::string image = (*picture)["image"].GetString();
    return image.rfind("1-", 0) == 0 ? std::atoi(image.c_str() + 2) : 0;
}

// A stored value list ("120.0000000|-33.0000000") as numbers.
std::vector<float> valueList(const std::string& text) {
    std::vector<float> out;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, '|')) {
        if (!item.empty()) {
            out.push_back(std::stof(item));
        }
    }
    return out;
}

const rapidjson::Value* member(const GameSession::Object& o, const char* key) {
    return o && o->HasMember(key) ? &(*o)[key] : nullptr;
}

int storedInt(const rapidjson::Value& user, const std::string& key) {
    if (!user.HasMember(key.c_str())) {
        return -1;
    }
    const auto& v = user[key.c_str()];
    return v.IsInt() ? v.GetInt() : v.IsBool() ? (v.GetBool() ? 1 : 0) : -1;
}

std::string storedText(const rapidjson::Value& user, const std::string& key) {
    return user.HasMember(key.c_str()) && user[key.c_str()].IsString() ? user[key.c_str()].GetString()
                                                                        : "<absent>";
}

// The "level" button of `level` in a dump of the page view.
const rapidjson::Value* levelItem(const rapidjson::Value& node, int level) {
    if (node.HasMember("name") && std::string(node["name"].GetString()) == "level" &&
        node["tag"].GetInt() == level) {
        return &node;
    }
    if (node.HasMember("children")) {
        for (const auto& child : node["children"].GetArray()) {
            if (const auto* found = levelItem(child, level)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string imageOf(const rapidjson::Value* node) {
    return node && node->HasMember("image") ? (*node)["image"].GetString() : "<none>";
}

class Player {
public:
    Player(const TempDir& data, const std::vector<std::string>& extra)
        : m_game(e2e::binary(), args(data, extra), (data.path() / "stderr").string()) {}

    GameSession& game() { return m_game; }

    // The window size, from the root of a full dump.
    Window window() {
        auto d = m_game.ask("dump", "dump");
        const rapidjson::Value* root = member(d, "dump");
        return root ? Window{(*root)["world"][2].GetFloat(), (*root)["world"][3].GetFloat()} : Window{};
    }

    GameSession::Object dump(const std::string& path) { return m_game.ask("dump " + path, "dump"); }
    GameSession::Object userdata() { return m_game.ask("userdata", "userdata"); }

    // On level selection: pages the list until the item of `level` is inside the window, taps it
    // and starts the level from the detail panel. False when the item cannot be reached.
    bool startFromList(int level, const Window& win) {
        for (int turn = 0; turn < 10; ++turn) {
            auto d = dump("LevelLayer/Page");
            const rapidjson::Value* page = member(d, "dump");
            const rapidjson::Value* item = page ? levelItem(*page, level) : nullptr;
            if (!item) {
                return false;
            }
            const auto [x, y] = e2e::worldCentre(*item);
            if (x > 0 && x < win.w) {
                m_game.send(tapAt({x, y}) + "\nwait 0.35\nclick LevelLayer/finish_panel/bg_go/btn_start\nwait 0.05");
                return true;
            }
            m_game.send(std::string("click LevelLayer/") + (x >= win.w ? "btn_right" : "btn_left") + "\nwait 0.6");
        }
        return false;
    }

private:
    static std::vector<std::string> args(const TempDir& data, const std::vector<std::string>& extra) {
        std::vector<std::string> a = {"--data", data.str(), "--assets", SPOTDIFF_ASSET_ROOT, "--frame", "750x1334"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }

    GameSession m_game;
};

TEST(Playthrough, EverySixtyLevelsSolvedFromTheList) {
    TempDir data;
    Player player(data, {});
    ASSERT_TRUE(player.game().started());
    player.game().send("wait 4.2\nclick HomeLayer/panel_home/btn_level\nwait 0.5");
    const Window win = player.window();
    ASSERT_GT(win.w, 0.f);

    bool fromList = true;
    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const lv::LevelRecord& record = lv::record(level);
        if (fromList) {
            ASSERT_TRUE(player.startFromList(level, win));
        }

        auto screen = player.dump("GameLayer");
        const rapidjson::Value* layer = member(screen, "dump");
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ((*layer)["pos"][0].GetFloat(), win.w / 2) << "the level screen is not in the window";
        const rapidjson::Value* box = e2e::dumpPath(layer, "box_top");
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(shownPicture(box), record.picId);

        std::string taps;
        for (const Point& q : record.positions) {
            taps += tapAt(onBox(*box, q)) + "\n";
        }
        player.game().send(taps + "wait 1.0");
        // The result panel comes when the last flying star lands (0.5 s plus its flight).
        GameSession::Object panel;
        const rapidjson::Value* over = nullptr;
        for (int poll = 0; poll < 30; ++poll) {
            panel = player.dump("GameLayer/panel_over");
            over = member(panel, "dump");
            ASSERT_NE(over, nullptr);
            if ((*over)["pos"][0].GetFloat() == win.w / 2) {
                break;
            }
            player.game().send("wait 0.1");
        }
        EXPECT_FLOAT_EQ((*over)["pos"][0].GetFloat(), win.w / 2) << "no result panel";
        // Its buttons can be pressed once it has popped open (0.3 s).
        player.game().send("wait 0.35");
        const rapidjson::Value* levelNum = e2e::dumpPath(over, "bg_over/level_num");
        ASSERT_NE(levelNum, nullptr);
        EXPECT_EQ(std::string((*levelNum)["text"].GetString()), std::to_string(level));

        auto user = player.userdata();
        const rapidjson::Value* store = member(user, "userdata");
        ASSERT_NE(store, nullptr);
        const std::string n = std::to_string(level);
        EXPECT_EQ(storedInt(*store, "user_data_level_stars_" + n), static_cast<int>(record.positions.size()));
        const auto xs = valueList(storedText(*store, "user_pos_found_x_" + n));
        const auto ys = valueList(storedText(*store, "user_pos_found_y_" + n));
        ASSERT_EQ(xs.size(), record.positions.size());
        ASSERT_EQ(ys.size(), record.positions.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(xs[i], record.positions[i].x) << "found position " << i;
            EXPECT_EQ(ys[i], record.positions[i].y) << "found position " << i;
        }

        // Both ways on: every other level back to the list (checking its finished mark there), the
        // others straight on with the result panel's next button.
        fromList = level % 2 == 0;
        if (fromList) {
            player.game().send("click GameLayer/panel_over/bg_over/btn_close\nwait 0.1");
            auto list = player.dump("LevelLayer/Page");
            const rapidjson::Value* page = member(list, "dump");
            ASSERT_NE(page, nullptr);
            const rapidjson::Value* item = levelItem(*page, level);
            EXPECT_EQ(imageOf(e2e::dumpPath(item, "level_state")), "pic/image_finish.png");
        } else {
            player.game().send("click GameLayer/panel_over/bg_over/btn_next\nwait 0.05");
        }
    }

    // Back on the list after level 60: every item is marked finished and every level stored so.
    auto list = player.dump("LevelLayer/Page");
    const rapidjson::Value* page = member(list, "dump");
    ASSERT_NE(page, nullptr);
    auto user = player.userdata();
    const rapidjson::Value* store = member(user, "userdata");
    ASSERT_NE(store, nullptr);
    for (int level = 1; level <= 60; ++level) {
        EXPECT_EQ(imageOf(e2e::dumpPath(levelItem(*page, level), "level_state")), "pic/image_finish.png")
            << "level " << level;
        EXPECT_EQ(storedInt(*store, "user_data_level_finish_" + std::to_string(level)), 1) << "level " << level;
        EXPECT_EQ(storedInt(*store, "user_data_level_stars_" + std::to_string(level)),
                  static_cast<int>(lv::record(level).positions.size()))
            << "level " << level;
    }
    EXPECT_TRUE(player.game().errors().empty()) << player.game().errors().front();
    EXPECT_EQ(player.game().finish(), 0);
}

// The level table by picture id: the first record of each id, as relay mode looks it up.
const std::vector<Point>& differencesOf(int picId) {
    static const std::map<int, std::vector<Point>> byPicture = [] {
        std::map<int, std::vector<Point>> out;
        for (const auto& [level, record] : lv::table()) {
            out.emplace(record.picId, record.positions);
        }
        return out;
    }();
    static const std::vector<Point> none;
    const auto it = byPicture.find(picId);
    return it == byPicture.end() ? none : it->second;
}

TEST(Playthrough, RelayRunThroughManyPairsUntilTheTimeRunsOut) {
    constexpr int kPairs = 12;
    TempDir data;
    Player player(data, {"--seed", "23", "--video", "off"});
    ASSERT_TRUE(player.game().started());
    // Home, relay sub-panel, challenge, and the 3-2-1-GO count-down.
    player.game().send("wait 4.2\nclick HomeLayer/panel_home/btn_relay\nwait 0.5\n"
                       "click HomeLayer/panel_relay/btn_challenge\nwait 2.2");
    const Window win = player.window();
    ASSERT_GT(win.w, 0.f);

    int finds = 0;
    std::vector<int> pictures;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair + 1));
        auto d = player.dump("GameLayer2");
        const rapidjson::Value* layer = member(d, "dump");
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ((*layer)["pos"][0].GetFloat(), win.w / 2) << "the relay screen is not in the window";
        const rapidjson::Value* score = e2e::dumpPath(layer, "model_relay/score");
        ASSERT_NE(score, nullptr);
        ASSERT_EQ(std::string((*score)["text"].GetString()), std::to_string(finds));
        const rapidjson::Value* box = e2e::dumpPath(layer, "box_top");
        ASSERT_NE(box, nullptr);
        const int picId = shownPicture(box);
        const auto& diffs = differencesOf(picId);
        ASSERT_FALSE(diffs.empty()) << "picture " << picId << " has no record";
        pictures.push_back(picId);

        std::string taps;
        for (const Point& q : diffs) {
            taps += tapAt(onBox(*box, q)) + "\n";
        }
        finds += static_cast<int>(diffs.size());
        // The next pair comes one second after the last find.
        player.game().send(taps + "wait 1.2");
    }

    // Nothing more is touched: the clock (at most 90 s) runs out, and with no video on offer the
    // over panel opens at once.
    player.game().send("wait 85");
    GameSession::Object d;
    const rapidjson::Value* over = nullptr;
    for (int poll = 0; poll < 10; ++poll) {
        d = player.dump("OverLayer");
        over = member(d, "dump");
        ASSERT_NE(over, nullptr);
        if ((*over)["pos"][0].GetFloat() == win.w / 2) {
            break;
        }
        player.game().send("wait 1");
    }
    EXPECT_EQ((*over)["pos"][0].GetFloat(), win.w / 2);
    EXPECT_EQ((*over)["pos"][1].GetFloat(), win.h / 2);
    const rapidjson::Value* score = e2e::dumpPath(over, "score");
    const rapidjson::Value* best = e2e::dumpPath(over, "best_score");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(std::string((*score)["text"].GetString()), std::to_string(finds));
    EXPECT_EQ(std::string((*best)["text"].GetString()), std::to_string(finds));
    auto user = player.userdata();
    const rapidjson::Value* store = member(user, "userdata");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(storedInt(*store, "user_data_best_score"), finds);
    EXPECT_TRUE(player.game().errors().empty()) << player.game().errors().front();
    EXPECT_EQ(player.game().finish(), 0);

    std::ostringstream seen;
    for (int id : pictures) {
        seen << id << ' ';
    }
    RecordProperty("pictures", seen.str());
    RecordProperty("finds", finds);
}

} // namespace
