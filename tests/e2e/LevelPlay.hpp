#pragma once

// What the level-mode end-to-end tests share: the packaged level table read with RapidJSON, the
// screen geometry of a frame size probed from a real run, and script pieces that reach and play a
// level the way a player does.

#include "GameRun.hpp"

#include <rapidjson/document.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace e2e::level {

struct Point {
    float x = 0.f;
    float y = 0.f;
};

struct LevelRecord {
    int level = 0;
    int picId = 0;
    std::vector<Point> positions;
};

// A "LevelPos.json", parsed independently of the game's own reader.
inline std::map<int, LevelRecord> readTable(const std::string& path) {
    std::map<int, LevelRecord> out;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsArray()) {
        ADD_FAILURE() << "cannot read the level table";
        return out;
    }
    for (const auto& item : doc.GetArray()) {
        LevelRecord record;
        record.level = item["level"].GetInt();
        record.picId = item["pic_id"].GetInt();
        for (int i = 1; i <= 8; ++i) {
            const std::string key = "pos" + std::to_string(i);
            const int x = item[(key + "_x").c_str()].GetInt();
            if (x != 1000) {
                record.positions.push_back(
                    {static_cast<float>(x), static_cast<float>(item[(key + "_y").c_str()].GetInt())});
            }
        }
        out.emplace(record.level, record);
    }
    return out;
}

// The generated built-in table.
inline const std::map<int, LevelRecord>& table() {
    static const std::map<int, LevelRecord> levels =
        readTable(std::string(SPOTDIFF_ASSET_ROOT) + "/level/LevelPos.json");
    return levels;
}

inline const LevelRecord& record(int level) {
    return table().at(level);
}

// A world rectangle of a dump: [x, y, w, h].
struct WorldRect {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
};

inline WorldRect worldOf(const rapidjson::Value& node) {
    const auto& w = node["world"];
    return {w[0].GetFloat(), w[1].GetFloat(), w[2].GetFloat(), w[3].GetFloat()};
}

// The picture sprite inside a dumped box: its child showing a ".jpg".
inline const rapidjson::Value* pictureIn(const rapidjson::Value* box) {
    if (!box || !box->HasMember("children")) {
        return nullptr;
    }
    for (const auto& child : (*box)["children"].GetArray()) {
        if (child.HasMember("image") &&
            std::string(child["image"].GetString()).find(".jpg") != std::string::npos) {
            return &child;
        }
    }
    return nullptr;
}

// Where things are on the screen for one frame size, read from a dump of a real run.
struct Geometry {
    std::string frame;
    // Centres of the eight item buttons of the first page, top to bottom.
    std::vector<Point> items;
    WorldRect topPicture;
    WorldRect bottomPicture;
    WorldRect topBox;
    float winWidth = 0.f;

    // The window point over level-table position `p` on a picture, whatever the boxes' scale.
    Point at(Point p, bool top = true) const {
        const WorldRect& r = top ? topPicture : bottomPicture;
        return {r.x + (p.x + 295.f) * r.w / 590.f, r.y + (p.y + 275.f) * r.h / 550.f};
    }
};

inline std::string frameArgs(const std::string& frame) {
    return frame.empty() ? "" : "--frame " + frame;
}

inline const std::string kToLevels = "wait 4.2\nclick HomeLayer/panel_home/btn_level\nwait 0.5\n";

inline Geometry probe(const std::string& frame = {}) {
    static std::map<std::string, Geometry> cache;
    if (auto it = cache.find(frame); it != cache.end()) {
        return it->second;
    }
    TempDir data;
    const auto r =
        runGame(kToLevels + "dump\nclick LevelLayer/finish_panel/bg_go/btn_start\nwait 0.3\ndump\n",
                data.str(), frameArgs(frame));
    Geometry g;
    g.frame = frame;
    const rapidjson::Value* selection = r.nth("dump", 0);
    const rapidjson::Value* play = r.nth("dump", 1);
    if (!selection || !play) {
        ADD_FAILURE() << "no dumps for frame " << frame;
        return g;
    }
    g.winWidth = (*selection)["world"][2].GetFloat();
    const rapidjson::Value* page = dumpPath(selection, "LevelLayer/Page");
    // Page -> inner node -> first page panel -> item nodes -> "level" buttons.
    const auto& firstPage = (*page)["children"][0]["children"][0];
    for (const auto& node : firstPage["children"].GetArray()) {
        const auto* button = dumpPath(&node, "level");
        const auto [x, y] = worldCentre(*button);
        g.items.push_back({x, y});
    }
    g.topBox = worldOf(*dumpPath(play, "GameLayer/box_top"));
    g.topPicture = worldOf(*pictureIn(dumpPath(play, "GameLayer/box_top")));
    g.bottomPicture = worldOf(*pictureIn(dumpPath(play, "GameLayer/box_bottom")));
    cache[frame] = g;
    return g;
}

inline std::string tap(Point p) {
    std::ostringstream s;
    s << "tap " << p.x << " " << p.y << "\n";
    return s.str();
}

// From level selection: turn to the level's page, tap its item, wait for the detail panel.
inline std::string openDetail(const Geometry& g, int level) {
    std::string script;
    const int page = (level - 1) / 8;
    for (int i = 0; i < page; ++i) {
        script += "click LevelLayer/btn_right\nwait 0.5\n";
    }
    return script + tap(g.items.at(static_cast<std::size_t>((level - 1) % 8))) + "wait 0.4\n";
}

// From level selection into play of `level` with the detail's start button.
inline std::string startLevel(const Geometry& g, int level) {
    return openDetail(g, level) + "click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.3\n";
}

// Taps every difference of `level` (of `levels`, the built-in table by default) on the top picture
// and waits for the last star to land.
inline std::string findAll(const Geometry& g, int level, const std::map<int, LevelRecord>& levels = table()) {
    std::string script;
    for (const Point& q : levels.at(level).positions) {
        script += tap(g.at(q)) + "wait 0.1\n";
    }
    return script + "wait 2.5\n";
}

// Back from play to level selection with the play screen's back button.
inline const std::string kBackToLevels = "click GameLayer/model_level/btn_back\nwait 0.3\n";

inline int userInt(const RunResult& r, const std::string& key, std::size_t n = 0, int fallback = -999) {
    const rapidjson::Value* u = r.nth("userdata", n);
    if (!u || !u->HasMember(key.c_str())) {
        return fallback;
    }
    const auto& v = (*u)[key.c_str()];
    return v.IsInt() ? v.GetInt() : v.IsBool() ? (v.GetBool() ? 1 : 0) : fallback;
}

inline std::string userText(const RunResult& r, const std::string& key, std::size_t n = 0) {
    const rapidjson::Value* u = r.nth("userdata", n);
    if (!u || !u->HasMember(key.c_str()) || !(*u)[key.c_str()].IsString()) {
        return "<absent>";
    }
    return (*u)[key.c_str()].GetString();
}

// Children of a dumped node showing `image`.
inline int countImage(const rapidjson::Value* node, const std::string& image) {
    int n = 0;
    if (!node || !node->HasMember("children")) {
        return 0;
    }
    for (const auto& child : (*node)["children"].GetArray()) {
        n += child.HasMember("image") && image == child["image"].GetString() ? 1 : 0;
    }
    return n;
}

// The star bar of the play screen: the GameLayer child whose children are all star frames.
inline const rapidjson::Value* starBar(const rapidjson::Value* gameLayer) {
    if (!gameLayer) {
        return nullptr;
    }
    for (const auto& child : (*gameLayer)["children"].GetArray()) {
        if (child["z"].GetInt() == 10 && child["kind"] == "node" && child["children"].Size() > 0 &&
            countImage(&child, "pic/star.png") + countImage(&child, "pic/star2.png") ==
                static_cast<int>(child["children"].Size())) {
            return &child;
        }
    }
    return nullptr;
}

// The child of `node` with tag `tag`.
inline const rapidjson::Value* childWithTag(const rapidjson::Value* node, int tag) {
    if (!node || !node->HasMember("children")) {
        return nullptr;
    }
    for (const auto& child : (*node)["children"].GetArray()) {
        if (child["tag"].GetInt() == tag) {
            return &child;
        }
    }
    return nullptr;
}

inline int count(const std::vector<std::string>& lines, const std::string& value) {
    int n = 0;
    for (const auto& line : lines) {
        n += line == value ? 1 : 0;
    }
    return n;
}

// Audio lines of kind `kind` ("effect", "music") for `file`.
inline int audioCount(const RunResult& r, const std::string& kind, const std::string& file) {
    int n = 0;
    for (const auto& d : r.objects) {
        if (d->IsObject() && d->HasMember("audio") && kind == (*d)["audio"].GetString() &&
            d->HasMember("file") && file == (*d)["file"].GetString()) {
            ++n;
        }
    }
    return n;
}

} // namespace e2e::level
