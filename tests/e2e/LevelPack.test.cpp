/*
 * Runs the game with a level pack given by --pack and judges it by its log, its screen dumps and
 * its stored user data. The first test plays a good pack through, then starts the game on the same
 * data folder without the pack and once more with it, so its three runs depend on their order. The
 * second test damages a fresh copy of the pack in one way per case and expects the built-in levels
 * instead. Dumps are addressed by the order of the dump commands in the script.
 */
#include "LevelPlay.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using e2e::runGame;
using e2e::RunResult;
using e2e::TempDir;
using namespace e2e::level;

const std::string kPack = std::string(SPOTDIFF_ASSET_ROOT) + "/packs/example";

// Counts matching lines, not matches, so a line holding the text twice still adds one.
int logsContaining(const RunResult& r, const std::string& text) {
    int n = 0;
    for (const auto& line : r.strings("log")) {
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Number of pages of the level list in a dump.
std::size_t pageCount(const RunResult& r, std::size_t dump) {
    const auto* page = e2e::dumpPath(r.nth("dump", dump), "LevelLayer/Page");
    // The inner node under Page holds one panel per page. A dump without the level list gives 0,
    // which fails the comparison instead of dereferencing null.
    return page ? (*page)["children"][0]["children"].Size() : 0;
}

// Visible flags of the first page's eight level entries in a dump of the level list.
std::vector<bool> listed(const RunResult& r, std::size_t dump) {
    std::vector<bool> out;
    const auto* page = e2e::dumpPath(r.nth("dump", dump), "LevelLayer/Page");
    if (!page) {
        return out;
    }
    for (const auto& entry : (*page)["children"][0]["children"][0]["children"].GetArray()) {
        out.push_back(entry["visible"].GetBool());
    }
    return out;
}

// Dump 0 is the level list, and dump N is taken after the last difference of level N, so the level
// number doubles as the dump index.
TEST(LevelPack, PlaysThePacksLevelsToTheResultPanelWithProgressApartFromTheBuiltInLevels) {
    const auto levels = readTable(kPack + "/level/LevelPos.json");
    ASSERT_EQ(levels.size(), 3u);
    const Geometry g = probe();
    TempDir data;
    // The pack: only its three levels are listed; each is played to its result panel.
    std::string script = kToLevels + "dump\n" + startLevel(g, 1);
    for (int level = 1; level <= 3; ++level) {
        // The next button leads straight into the following level, so only level 1 is opened from
        // the list.
        script += findAll(g, level, levels) + "dump\nclick GameLayer/panel_over/bg_over/btn_next\nwait 0.3\n";
    }
    const auto pack = runGame(script + "dump\nuserdata\n", data.str(), "--pack " + kPack);
    ASSERT_EQ(pack.exitCode, 0);
    EXPECT_EQ(logsContaining(pack, "playing the level pack \"Garden walk\""), 1);
    EXPECT_EQ(listed(pack, 0), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    EXPECT_EQ(pageCount(pack, 0), 1u);
    for (std::size_t level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const auto* panel = e2e::dumpPath(pack.nth("dump", level), "GameLayer/panel_over");
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ((*panel)["pos"][0].GetFloat(), 375.f);
        EXPECT_EQ(
            (*pictureIn(e2e::dumpPath(pack.nth("dump", level), "GameLayer/box_top")))["image"].GetString(),
            "1-" + std::to_string(level) + ".jpg");
        EXPECT_EQ(userInt(pack, "user_data_level_stars_" + std::to_string(level)),
                  static_cast<int>(levels.at(static_cast<int>(level)).positions.size()));
    }
    // Next after the pack's last level starts it again at level 1.
    EXPECT_EQ(userInt(pack, "user_data_level"), 1);

    // The built-in levels in the same data folder know nothing of it, and list all their levels.
    const auto builtIn = runGame(kToLevels + "dump\nuserdata\n", data.str());
    EXPECT_EQ(listed(builtIn, 0), std::vector<bool>(8, true));
    EXPECT_EQ(pageCount(builtIn, 0), 8u);
    // -999 is what userInt returns for an absent key: the stars won with the pack must not show up
    // here.
    EXPECT_EQ(userInt(builtIn, "user_data_level_stars_1"), -999);
    EXPECT_EQ(userInt(builtIn, "user_data_level"), 1);

    // The pack again: its progress is still there.
    const auto again = runGame("wait 4.2\nuserdata\n", data.str(), "--pack " + kPack);
    EXPECT_EQ(userInt(again, "user_data_level_stars_3"), static_cast<int>(levels.at(3).positions.size()));
}

struct BrokenPack {
    const char* why;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the path they are given.
    void (*breakIt)(const fs::path& pack);
    const char* fault;
};

TEST(LevelPack, ABrokenPackIsRefusedWithOneMessageAndTheBuiltInLevelsArePlayed) {
    const BrokenPack cases[] = {
        {"missing picture", [](const fs::path& p) { fs::remove(p / "pic/1-2a.jpg"); }, "1-2a.jpg"},
        {"bad table",
         [](const fs::path& p) { std::ofstream(p / "level/LevelPos.json") << "[{\"level\": 1,"; },
         "parse error"},
        {"table the checker rejects",
         [](const fs::path& p) {
             std::ifstream in(p / "level/LevelPos.json");
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             // Level 1's first difference moved to a place where the pictures are alike.
             const auto at = text.find("\"pos1_x\": ");
             // The replaced range stops before the comma, so the table still parses and only the
             // position changes. The new x of -250 lies 45 units from the left edge of a picture
             // 590 wide.
             const auto end = text.find(',', at);
             text.replace(at, end - at, "\"pos1_x\": -250");
             std::ofstream(p / "level/LevelPos.json") << text;
         },
         "no clear difference"},
        {"no pack.json", [](const fs::path& p) { fs::remove(p / "pack.json"); }, "pack.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        // The damage is done to a copy, because the packaged pack is also what the other cases and
        // the first test read.
        const fs::path pack = fs::path(dir.str()) / "pack";
        fs::copy(kPack, pack, fs::copy_options::recursive);
        c.breakIt(pack);
        TempDir data;
        const auto r = runGame(kToLevels + "dump\n", data.str(), "--pack " + pack.string());
        // A refused pack is no failure of the program: it must run on and exit with 0.
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(logsContaining(r, "level pack " + pack.string() + " refused: "), 1);
        EXPECT_EQ(logsContaining(r, c.fault), 1) << ::testing::PrintToString(r.strings("log"));
        EXPECT_EQ(logsContaining(r, "playing the built-in levels"), 1);
        EXPECT_EQ(listed(r, 0), std::vector<bool>(8, true));
    }
}

} // namespace
