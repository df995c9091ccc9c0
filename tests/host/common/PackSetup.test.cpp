/*
 * Applies a temporary copy of a pack to the live engine and checks what the game then reads and
 * where its progress is kept. The tests change files in the copy, before or after apply(), and
 * look at the outcome in three places: FileUtils for the bytes served, the log for whether the
 * pack was proven again, and UserDefault for the store folder and its keys. The progress test
 * calls purge() before each further apply().
 */
#include "host/common/PackSetup.hpp"

#include "engine/Engine.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"
#include "support/LogCapture.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using spotdiff::host::PackSetup;
using spotdiff::testing::LogCapture;
using stage::io::FileUtils;
using stage::io::UserDefault;

// Binary mode keeps picture bytes unchanged. A file that cannot be opened gives an empty string,
// not an error.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the example pack (three levels) and a data folder, both temporary.
class PackSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests rename, cut and overwrite pack files, so they work on a copy; the game's own
        // assets stay the root for everything else.
        fs::copy(fs::path(SPOTDIFF_ASSET_ROOT) / "packs" / "example", m_pack, fs::copy_options::recursive);
        FileUtils::getInstance().setAssetRoot(SPOTDIFF_ASSET_ROOT);
        FileUtils::getInstance().setSearchPaths({"pic", "level"});
    }
    bool apply() { return PackSetup::apply(m_pack.string(), m_data.path().string()); }

    // Edits pack.json as JSON.
    template <class Edit> void editPackFile(Edit edit) {
        rapidjson::Document doc;
        // Parse copies the strings it keeps into the document, so the temporary text may go at the
        // end of this statement.
        doc.Parse(fileText(m_pack / "pack.json").c_str());
        edit(doc);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        // The unnamed stream closes at the end of the statement, so the whole file is on disk
        // before the next apply() reads it.
        std::ofstream(m_pack / "pack.json", std::ios::trunc) << buffer.GetString();
    }

    spotdiff::testing::ScopedTempDir m_dir;
    spotdiff::testing::ScopedTempDir m_data;
    // Built from m_dir, so it must be declared after it. The folder itself appears only when SetUp
    // copies the pack.
    fs::path m_pack = m_dir / "pack";
    // After the folders, so the store is closed before they go.
    stage::Engine m_engine;
};

TEST_F(PackSetupTest, TheGamePlaysTheBytesProvenWhateverHappensToTheFolderLater) {
    // Both originals are read before apply(), as the files on disk are about to be removed and
    // overwritten.
    const std::string picture = fileText(m_pack / "pic" / "1-2.jpg");
    const std::string table = fileText(m_pack / "level" / "LevelPos.json");
    ASSERT_TRUE(apply());
    fs::remove(m_pack / "pic" / "1-2.jpg");
    std::ofstream(m_pack / "level" / "LevelPos.json", std::ios::trunc) << "[]";
    const auto bytes = FileUtils::getInstance().getDataFromFile("1-2.jpg");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), picture);
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile("LevelPos.json"), table);
    std::string error;
    // Reads once more by way of the resolved path, since a caller may look a file up first and
    // open it later; both ways must give the proven bytes.
    const auto again =
        FileUtils::getInstance().readFullPath(FileUtils::getInstance().fullPathForFilename("1-2.jpg"), error);
    EXPECT_EQ(std::string(again.begin(), again.end()), picture) << error;
    // Files the pack does not have still come from the game.
    EXPECT_FALSE(FileUtils::getInstance().fullPathForFilename("1-40.jpg").empty());
}

TEST_F(PackSetupTest, AnUnchangedPackIsProvenOnce) {
    {
        // Each apply() has a capture of its own, so the count covers that run alone: 0 on the
        // first, 1 on the second.
        LogCapture log;
        ASSERT_TRUE(apply());
        EXPECT_EQ(log.count("(proven before)"), 0);
    }
    {
        LogCapture log;
        ASSERT_TRUE(apply());
        EXPECT_EQ(log.count("(proven before)"), 1);
    }
    // One byte of a picture changed: proven afresh (and refused, since it is no JPEG now).
    std::string picture = fileText(m_pack / "pic" / "1-3a.jpg");
    // A JPEG starts with the byte FF, so this spoils it while the file's length stays the same;
    // noticing the change takes more than comparing sizes.
    picture[0] = 'x';
    std::ofstream(m_pack / "pic" / "1-3a.jpg", std::ios::trunc | std::ios::binary) << picture;
    LogCapture log;
    EXPECT_FALSE(apply());
    EXPECT_EQ(log.count("1-3a.jpg is not a readable JPEG"), 1);
}

TEST_F(PackSetupTest, ProgressFollowsTheLevelsPicturesAndStaysWithThePacksId) {
    ASSERT_TRUE(apply());
    // Remembered so that the later calls can be checked for the same folder or a different one.
    const std::string store = UserDefault::storeDirectory();
    UserDefault::getInstance().setIntegerForKey("user_data_level_stars_3", 4);
    UserDefault::getInstance().setStringForKey("user_pos_found_x_3", "1|2");
    UserDefault::purge();

    // Levels 1 and 3 swap places: pictures, table records and pack.json entries.
    fs::rename(m_pack / "pic" / "1-1.jpg", m_pack / "pic" / "tmp.jpg");
    fs::rename(m_pack / "pic" / "1-1a.jpg", m_pack / "pic" / "tmpa.jpg");
    // Level 1's pictures wait under temporary names by now, because renaming onto an existing file
    // would replace it.
    fs::rename(m_pack / "pic" / "1-3.jpg", m_pack / "pic" / "1-1.jpg");
    fs::rename(m_pack / "pic" / "1-3a.jpg", m_pack / "pic" / "1-1a.jpg");
    fs::rename(m_pack / "pic" / "tmp.jpg", m_pack / "pic" / "1-3.jpg");
    fs::rename(m_pack / "pic" / "tmpa.jpg", m_pack / "pic" / "1-3a.jpg");
    rapidjson::Document table;
    table.Parse(fileText(m_pack / "level" / "LevelPos.json").c_str());
    // Walks the first record and exchanges each value with the third record's value of the same
    // key, which changes both records in one pass. "level" and "pic_id" stay, as they belong to
    // the position and not to the pictures. Both records need the same keys, since rapidjson's
    // lookup expects the member to exist.
    for (auto& member : table[0].GetObject()) {
        const std::string key = member.name.GetString();
        if (key != "level" && key != "pic_id") {
            member.value.Swap(table[2][key.c_str()]);
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    table.Accept(writer);
    std::ofstream(m_pack / "level" / "LevelPos.json", std::ios::trunc) << buffer.GetString();
    editPackFile([](rapidjson::Document& doc) { doc["levels"][0].Swap(doc["levels"][2]); });

    ASSERT_TRUE(apply());
    EXPECT_EQ(UserDefault::storeDirectory(), store);
    // The 4 stars saved for level 3 are now found under level 1, where its pictures went. Level 1
    // had no progress to hand over, so level 3's key must be gone and not merely changed.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("user_data_level_stars_1"), 4);
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("user_pos_found_x_1"), "1|2");
    EXPECT_FALSE(UserDefault::getInstance().hasKey("user_data_level_stars_3"));
    UserDefault::purge();

    // Another pack of the same title and table, with an id of its own, starts apart.
    editPackFile([](rapidjson::Document& doc) { doc["id"].SetString("0123456789abcdef"); });
    ASSERT_TRUE(apply());
    EXPECT_NE(UserDefault::storeDirectory(), store);
    EXPECT_FALSE(UserDefault::getInstance().hasKey("user_data_level_stars_1"));
    UserDefault::purge();

    // A pack made before packs had ids keeps the folder of its title and table.
    editPackFile([](rapidjson::Document& doc) { doc.RemoveMember("id"); });
    ASSERT_TRUE(apply());
    // The expected folder is worked out from the table as it now stands on disk, with the swapped
    // records, because that is the text apply() has just read.
    EXPECT_EQ(UserDefault::storeDirectory(),
              PackSetup::storeFolderFor(m_data.path().string(), "Garden walk",
                                        fileText(m_pack / "level" / "LevelPos.json")));
}

} // namespace
