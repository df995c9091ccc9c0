/*
 * Runs the pack checker over a copy of the example pack, first untouched and then with one fault
 * at a time, and looks for the message each fault should give. The fixture keeps both JSON files,
 * the level table and pack.json, as documents that tests edit in memory; check() writes the two
 * back and runs the checker on the directory. The pictures are copied along with the rest, so
 * nothing a test does reaches the built pack.
 */
#include "PackChecker.hpp"
#include "ReportText.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using levelcheck::PackChecker;
using levelcheck::PackReport;
using levelcheck::testing::joined;
using levelcheck::testing::readText;

namespace {

// Serialises a JSON value to compact text.
std::string json(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// A copy of the example pack (three levels, made by levelmaker in the build), to be broken on purpose.
class PackCheckerTest : public ::testing::Test {
public:
    // Called by the framework before each test and again by PackFaultsAreNamed for every case, so
    // it must start from nothing each time.
    void SetUp() override {
        const fs::path source = fs::path(SPOTDIFF_ASSET_ROOT) / "packs" / "example";
        ASSERT_TRUE(fs::exists(source / "pack.json")) << "build the example pack first";
        m_root = fs::temp_directory_path() / ("packcheck-" + std::to_string(::getpid()));
        // The copy below does not overwrite, so files left from an earlier call would make it
        // fail.
        fs::remove_all(m_root);
        fs::copy(source, m_root, fs::copy_options::recursive);
        m_table.Parse(readText(m_root / "level" / "LevelPos.json").c_str());
        m_pack.Parse(readText(m_root / "pack.json").c_str());
        ASSERT_TRUE(m_table.IsArray() && m_pack.IsObject());
    }
    void TearDown() override { fs::remove_all(m_root); }

    PackReport check() {
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the checker opens the file.
        std::ofstream(m_root / "level" / "LevelPos.json", std::ios::binary) << json(m_table);
        std::ofstream(m_root / "pack.json", std::ios::binary) << json(m_pack);
        return PackChecker(m_root.string()).run();
    }

    fs::path m_root;
    rapidjson::Document m_table;
    rapidjson::Document m_pack;
};

TEST_F(PackCheckerTest, TheExamplePackPassesWithItsTitle) {
    const auto report = check();
    EXPECT_TRUE(report.ok()) << joined(report);
    EXPECT_EQ(report.title, "Garden walk");
    EXPECT_EQ(report.levels, 3);
    EXPECT_EQ(report.lines.size(), 3u);
}

TEST_F(PackCheckerTest, PackFaultsAreNamed) {
    struct Case {
        const char* name;
        std::function<void(PackCheckerTest&)> breakIt;
        const char* expected;
    };
    // Indexes into m_table count from 0 while messages count from 1: editing m_table[1] is
    // reported as record 2. Picture id 61 is one past the allowed range, and giving level 3 the id
    // 1 clashes with level 1.
    const Case cases[] = {
        {"no title", [](PackCheckerTest& t) { t.m_pack.RemoveMember("title"); }, "with a \"title\" text"},
        {"levels disagree", [](PackCheckerTest& t) { t.m_pack["levels"].PopBack(); },
         "pack.json lists 2 levels but the level table has 3"},
        {"empty table", [](PackCheckerTest& t) { t.m_table.Clear(); }, "0 records, expected 1 to 60"},
        {"levels out of order", [](PackCheckerTest& t) { t.m_table[1]["level"].SetInt(5); },
         "record 2 is level 5, expected level 2"},
        {"picture twice", [](PackCheckerTest& t) { t.m_table[2]["pic_id"].SetInt(1); },
         "level 3 pic 1: picture id 1 is used by another level"},
        {"picture id out of range", [](PackCheckerTest& t) { t.m_table[0]["pic_id"].SetInt(61); },
         "level 1 pic 61: picture id outside 1..60"},
        {"no positions",
         [](PackCheckerTest& t) {
             // An x of 1000 marks a slot as unused, so clearing all eight leaves the level with 0
             // positions, below a pack's minimum of 1.
             for (int slot = 1; slot <= 8; ++slot) {
                 t.m_table[0][("pos" + std::to_string(slot) + "_x").c_str()].SetInt(1000);
             }
         },
         "level 1 pic 1: 0 positions, expected 1 to 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the untouched pack, as the case before changed the documents and the files.
        SetUp();
        c.breakIt(*this);
        const auto report = check();
        EXPECT_FALSE(report.ok());
        EXPECT_NE(joined(report).find(c.expected), std::string::npos) << joined(report);
    }
}

} // namespace
