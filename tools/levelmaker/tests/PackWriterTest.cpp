#include "PackWriter.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using levelmaker::PackWriter;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string packJson(int levels) {
    std::string out = R"({"title": "t", "id": "0123456789abcdef", "levels": [)";
    for (int n = 1; n <= levels; ++n) {
        out += (n > 1 ? ", " : "") + std::string(R"({"level": )") + std::to_string(n) + "}";
    }
    return out + "]}";
}

class PackWriterTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_dir); }
    void TearDown() override { fs::remove_all(m_dir); }

    // An earlier pack of `levels` levels at m_pack, with pic/ made by the caller.
    void writeEarlier(int levels) const {
        fs::create_directories(m_pack / "level");
        std::ofstream(m_pack / "pack.json") << packJson(levels);
        std::ofstream(m_pack / "level" / "LevelPos.json") << "[]";
    }
    // Stages a pack of `levels` levels whose files hold "new".
    static void stage(const PackWriter& writer, int levels) {
        std::ofstream(writer.staging() / "pack.json") << packJson(levels);
        std::ofstream(writer.staging() / "level" / "LevelPos.json") << "new";
        for (int n = 1; n <= levels; ++n) {
            for (const char* suffix : {".jpg", "a.jpg"}) {
                std::ofstream(writer.staging() / "pic" / ("1-" + std::to_string(n) + suffix)) << "new";
            }
        }
    }

    fs::path m_dir = fs::temp_directory_path() / ("pack-writer-" + std::to_string(::getpid()));
    fs::path m_pack = m_dir / "pack";
};

} // namespace

// An earlier pack whose pic/ leads elsewhere: a remake would delete and write the pictures there.
TEST_F(PackWriterTest, AnEarlierPackWithALinkedFolderIsRefusedAndWhatItLeadsToIsUntouched) {
    const fs::path photos = m_dir / "photos";
    fs::create_directories(photos);
    std::ofstream(photos / "1-1.jpg") << "holiday";
    writeEarlier(1);
    fs::create_directory_symlink(photos, m_pack / "pic");

    PackWriter writer;
    std::string why;
    if (writer.begin(m_pack, why)) {
        stage(writer, 1);
        writer.commit(why);
    }
    EXPECT_NE(why.find("not a plain folder"), std::string::npos) << why;
    EXPECT_EQ(fileText(photos / "1-1.jpg"), "holiday");
    EXPECT_EQ(fileText(m_pack / "pack.json"), packJson(1));
}

// A remake that fails while moving files in keeps the earlier pack.json, so the folder can still be
// made again.
TEST_F(PackWriterTest, AFailedRemakeLeavesAFolderTheMakerCanMakeAgain) {
    writeEarlier(1);
    fs::create_directories(m_pack / "pic" / "1-2.jpg");
    std::ofstream(m_pack / "pic" / "1-2.jpg" / "keep") << "a folder where a picture goes";
    {
        PackWriter writer;
        std::string why;
        ASSERT_TRUE(writer.begin(m_pack, why)) << why;
        stage(writer, 2);
        EXPECT_FALSE(writer.commit(why));
        EXPECT_NE(why.find("1-2.jpg"), std::string::npos) << why;
    }
    EXPECT_EQ(fileText(m_pack / "pack.json"), packJson(1));
    PackWriter again;
    std::string why;
    EXPECT_TRUE(again.begin(m_pack, why)) << why;
    EXPECT_EQ(again.packId(), "0123456789abcdef");
}

// Of a larger earlier pack, the pictures of levels the new pack lacks go; its own are replaced.
TEST_F(PackWriterTest, ARemakeReplacesTheListedFilesAndDropsThoseOfLevelsItLacks) {
    writeEarlier(2);
    fs::create_directories(m_pack / "pic");
    for (const char* name : {"1-1.jpg", "1-1a.jpg", "1-2.jpg", "1-2a.jpg", "notes.txt"}) {
        std::ofstream(m_pack / "pic" / name) << "old";
    }
    PackWriter writer;
    std::string why;
    ASSERT_TRUE(writer.begin(m_pack, why)) << why;
    stage(writer, 1);
    ASSERT_TRUE(writer.commit(why)) << why;
    EXPECT_EQ(fileText(m_pack / "pack.json"), packJson(1));
    EXPECT_EQ(fileText(m_pack / "pic" / "1-1a.jpg"), "new");
    EXPECT_FALSE(fs::exists(m_pack / "pic" / "1-2.jpg"));
    EXPECT_FALSE(fs::exists(m_pack / "pic" / "1-2a.jpg"));
    EXPECT_EQ(fileText(m_pack / "pic" / "notes.txt"), "old");
    EXPECT_FALSE(fs::exists(writer.staging()));
}
