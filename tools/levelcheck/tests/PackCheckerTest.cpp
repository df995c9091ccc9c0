/*
 * Breaks copies of the example pack and checks that the report names the fault. Faults in the
 * content are made in the two parsed documents, which check() writes back before it runs the
 * checker. Faults in the files themselves, such as links, FIFOs, huge sizes and deep nesting, are
 * made on disk and followed by a direct run, because check() would write over them.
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
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using levelcheck::PackChecker;
using levelcheck::PackReport;
using levelcheck::testing::joined;
using levelcheck::testing::readText;

namespace {

// Returns a copy of the text, so the result outlives the buffer.
std::string json(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// A copy of the example pack (three levels, made by levelmaker in the build), to be broken on purpose.
class PackCheckerTest : public ::testing::Test {
public:
    void SetUp() override {
        const fs::path source = fs::path(SPOTDIFF_ASSET_ROOT) / "packs" / "example";
        ASSERT_TRUE(fs::exists(source / "pack.json")) << "build the example pack first";
        // The name holds only the process id, so the tests of one process reuse the folder in
        // turn; the remove_all that follows clears what the last one left.
        m_root = fs::temp_directory_path() / ("packcheck-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        // Copies the pictures too instead of linking them, since the checker refuses links inside
        // a pack.
        fs::copy(source, m_root, fs::copy_options::recursive);
        m_table.Parse(readText(m_root / "level" / "LevelPos.json").c_str());
        m_pack.Parse(readText(m_root / "pack.json").c_str());
        ASSERT_TRUE(m_table.IsArray() && m_pack.IsObject());
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Writes both documents, even when a test changed only one. The streams are temporaries that
    // close at the end of their statement, so the bytes are in the files before the checker opens
    // them.
    PackReport check() {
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
    // The edits index from 0 while the messages count from 1: m_table[1] is "record 2". Giving the
    // third record picture id 1 collides with the first level, and 61 is one past the highest id.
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
             // An x of 1000 marks a slot as unused. All eight are cleared because a pack level is
             // valid with a single position.
             for (int slot = 1; slot <= 8; ++slot) {
                 t.m_table[0][("pos" + std::to_string(slot) + "_x").c_str()].SetInt(1000);
             }
         },
         "level 1 pic 1: 0 positions, expected 1 to 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the pack afresh and parses both documents again, so a case does not inherit the
        // fault of the one before.
        SetUp();
        c.breakIt(*this);
        const auto report = check();
        EXPECT_FALSE(report.ok());
        EXPECT_NE(joined(report).find(c.expected), std::string::npos) << joined(report);
    }
}

// The first frame header of a JPEG rewritten to claim `width` x `height`.
void claimSize(const fs::path& jpeg, int width, int height) {
    std::string bytes = readText(jpeg);
    // Starts after the two-byte start marker. The bound keeps the furthest access, i + 8, inside
    // the data.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        // 0xC0 to 0xC2 are the baseline, extended and progressive frame headers. The casts are
        // needed because char may be signed, and 0xFF would then compare as -1.
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            // After the marker come two bytes of length and one of precision, then height before
            // width, high byte first. 40000 is 0x9C40 and is stored as 0x9C, 0x40.
            bytes[i + 5] = static_cast<char>(height >> 8);
            bytes[i + 6] = static_cast<char>(height & 0xFF);
            bytes[i + 7] = static_cast<char>(width >> 8);
            bytes[i + 8] = static_cast<char>(width & 0xFF);
            std::ofstream(jpeg, std::ios::binary | std::ios::trunc) << bytes;
            return;
        }
    }
    FAIL() << "no frame header in " << jpeg;
}

TEST_F(PackCheckerTest, HostileFilesAreRefusedBeforeTheyAreRead) {
    const fs::path builtIn = fs::path(SPOTDIFF_ASSET_ROOT);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        const char* expected;
    };
    // The old entry has to go first, since neither a link nor a FIFO can be created under a name
    // that exists.
    const auto replace = [](const fs::path& p, const std::function<void(const fs::path&)>& make) {
        fs::remove_all(p);
        make(p);
    };
    // Opening a FIFO for reading waits until someone writes, so a checker that opened it before
    // looking at its type would hang the test instead of failing it.
    const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const Case cases[] = {
        {"pack.json a link to /dev/zero",
         [&](const fs::path& r) { replace(r / "pack.json", [](auto& p) { fs::create_symlink("/dev/zero", p); }); },
         "holds pack.json, which is not a plain file"},
        {"pack.json a FIFO", [&](const fs::path& r) { replace(r / "pack.json", fifo); },
         "holds pack.json, which is not a plain file"},
        {"table a FIFO", [&](const fs::path& r) { replace(r / "level" / "LevelPos.json", fifo); },
         "LevelPos.json is not a regular file"},
        {"picture a FIFO", [&](const fs::path& r) { replace(r / "pic" / "1-2a.jpg", fifo); },
         "1-2a.jpg is not a regular file"},
        {"picture a link to a built-in one",
         [&](const fs::path& r) {
             // The target is a real picture, so the link itself is the only reason to refuse it.
             replace(r / "pic" / "1-1.jpg", [&](auto& p) { fs::create_symlink(builtIn / "pic" / "1-1.jpg", p); });
         },
         "1-1.jpg is a link"},
        {"pictures a link to the built-in folder",
         [&](const fs::path& r) { replace(r / "pic", [&](auto& p) { fs::create_directory_symlink(builtIn / "pic", p); }); },
         "holds pic, which is not a plain folder"},
        {"a game file shadowed",
         [](const fs::path& r) {
             fs::create_directories(r / "ui");
             std::ofstream(r / "ui" / "HomeLayer.csb") << "x";
         },
         "holds ui; a pack holds only pack.json, level/ and pic/"},
        {"pack.json nested 100000 deep",
         [](const fs::path& r) {
             // 200000 bytes, under the 256 KiB allowed for pack.json, so the size limit does not
             // catch it and the parser has to cope with the depth.
             std::ofstream(r / "pack.json", std::ios::trunc) << std::string(100000, '[') << std::string(100000, ']');
         },
         "expected an object with a \"title\" text"},
        {"table nested 200000 deep",
         [](const fs::path& r) {
             // 400000 bytes, also under the table's limit. The expected message shows that parsing
             // succeeds: the outer array holds one record, which is itself an array.
             std::ofstream(r / "level" / "LevelPos.json", std::ios::trunc)
                 << std::string(200000, '[') << std::string(200000, ']');
         },
         "record 1 is not an object"},
        {"picture claiming 40000 x 40000", [](const fs::path& r) { claimSize(r / "pic" / "1-3.jpg", 40000, 40000); },
         "1-3.jpg claims 40000 x 40000 pixels, more than the 324500 allowed"},
        {"oversized table",
         [](const fs::path& r) {
             // Appends 2097152 spaces, twice the 1048576 allowed. Trailing spaces leave the JSON
             // valid, so only the size can be at fault.
             std::ofstream(r / "level" / "LevelPos.json", std::ios::app) << std::string(2 << 20, ' ');
         },
         "more than the 1048576 allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.breakIt(m_root);
        // Runs the checker directly, because check() would write the sound documents through the
        // link or into the FIFO and undo the faults in the texts.
        const auto report = PackChecker(m_root.string()).run();
        EXPECT_FALSE(report.ok());
        EXPECT_NE(joined(report).find(c.expected), std::string::npos) << joined(report);
    }
}

} // namespace
