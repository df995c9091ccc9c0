/*
 * Checks how asset names turn into files: search paths are tried in order, then the asset root
 * itself, and an overlay root, when set, goes before both. SetUp builds a real folder tree with
 * decoys next to and inside the root, including links that lead out of it. A name that fails gives
 * an empty path or empty content, and the read calls add a log line for it.
 */
#include "engine/io/FileUtils.hpp"
#include "support/FreshEngine.hpp"
#include "support/LogCapture.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using spotdiff::testing::LogCapture;
using spotdiff::testing::ScopedTempDir;
using stage::io::FileUtils;

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// root/ holds the asset tree; outside/ sits next to it and must never be reachable.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(m_tmp / "root/ui/same.txt", "from ui");
        writeFile(m_tmp / "root/pic/same.txt", "from pic");
        writeFile(m_tmp / "root/pic/sub/deep.txt", "deep");
        writeFile(m_tmp / "root/top.txt", "from root");
        writeFile(m_tmp / "root/empty.txt", "");
        // The length is given because a string built from the bare literal would end at the
        // leading zero byte, leaving an empty file.
        writeFile(m_tmp / "root/bytes.bin", std::string("\x00\xff\x10", 3));
        fs::create_directories(m_tmp / "root/ui/folder.png");
        writeFile(m_tmp / "outside/secret.txt", "secret");
        // Its path starts with the same characters as root, so a check by plain text prefix would
        // let it through.
        writeFile(m_tmp / "root-sibling/secret.txt", "sibling");
        fs::create_symlink("../../outside/secret.txt", m_tmp / "root/ui/escape.txt");
        fs::create_symlink("../../root-sibling", m_tmp / "root/ui/sibling");
        fs::create_symlink("../pic/same.txt", m_tmp / "root/ui/alias.txt");
        m_fu.setAssetRoot((m_tmp / "root").string());
        m_fu.setSearchPaths({});
        m_fu.addSearchPath("ui", true);
        // true puts a path at the front, so pic, added last, is searched before ui.
        m_fu.addSearchPath("pic", true);
    }
    ScopedTempDir m_tmp;
    spotdiff::testing::FreshEngine m_engine;
    FileUtils& m_fu = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    EXPECT_EQ(m_fu.getSearchPaths(), (std::vector<std::string>{"pic", "ui"}));
    EXPECT_EQ(m_fu.getStringFromFile("same.txt"), "from pic");
    EXPECT_EQ(m_fu.fullPathForFilename("same.txt"), (m_tmp / "root/pic/same.txt").string());
    EXPECT_EQ(m_fu.getStringFromFile("top.txt"), "from root");
    EXPECT_EQ(m_fu.getStringFromFile("sub/deep.txt"), "deep");
    EXPECT_EQ(m_fu.getStringFromFile("pic/sub/deep.txt"), "deep");

    // Re-adding moves the path instead of listing it twice.
    m_fu.addSearchPath("ui", true);
    EXPECT_EQ(m_fu.getSearchPaths(), (std::vector<std::string>{"ui", "pic"}));
    EXPECT_EQ(m_fu.getStringFromFile("same.txt"), "from ui");
    // Without the flag the path goes to the back, again moved and not doubled.
    m_fu.addSearchPath("ui");
    EXPECT_EQ(m_fu.getSearchPaths(), (std::vector<std::string>{"pic", "ui"}));
}

TEST_F(FileUtilsTest, NamesThatLeaveTheRootOrAreNotFilesFindNothing) {
    // Absolute names are refused even when they point at a file inside the root.
    const std::string absoluteInside = (m_tmp / "root/top.txt").string();
    const std::string absoluteOutside = (m_tmp / "outside/secret.txt").string();
    const char* const cases[] = {
        "../outside/secret.txt",
        "../../outside/secret.txt",
        "sub/../../top.txt",
        "..",
        "escape.txt",
        "sibling/secret.txt",
        "folder.png",
        "",
        "missing.txt",
        absoluteInside.c_str(),
        absoluteOutside.c_str(),
    };
    for (const char* name : cases) {
        EXPECT_EQ(m_fu.fullPathForFilename(name), "") << name;
        EXPECT_FALSE(m_fu.isFileExist(name)) << name;
    }
    // Nine characters with a zero after top.txt: cut at the zero, as a C string would be, the name
    // would match a real file.
    EXPECT_EQ(m_fu.fullPathForFilename(std::string_view("top.txt\0x", 9)), "");
    // A symlink whose target stays inside the root is an ordinary file.
    EXPECT_EQ(m_fu.getStringFromFile("alias.txt"), "from pic");

    LogCapture log;
    m_fu.addSearchPath("../outside", true);
    m_fu.addSearchPath("/tmp");
    EXPECT_EQ(m_fu.getSearchPaths(), (std::vector<std::string>{"pic", "ui"}));
    EXPECT_EQ(log.count("../outside", "ignored"), 1);
    EXPECT_EQ(log.count("/tmp", "ignored"), 1);
}

TEST_F(FileUtilsTest, AnOverlayRootIsSearchedFirstAndConfinesItsOwnNames) {
    writeFile(m_tmp / "pack/pic/same.txt", "from the pack");
    writeFile(m_tmp / "pack/level/table.txt", "pack table");
    fs::create_symlink("../../outside/secret.txt", m_tmp / "pack/pic/escape2.txt");
    // The asset root has no level folder; the path is accepted all the same and finds its file in
    // the pack.
    m_fu.addSearchPath("level", true);
    m_fu.setOverlayRoot((m_tmp / "pack").string());
    EXPECT_EQ(m_fu.getStringFromFile("same.txt"), "from the pack");
    EXPECT_EQ(m_fu.getStringFromFile("table.txt"), "pack table");
    // What the pack lacks still comes from the asset root; nothing leaves either root.
    EXPECT_EQ(m_fu.getStringFromFile("top.txt"), "from root");
    EXPECT_EQ(m_fu.fullPathForFilename("escape2.txt"), "");
    // This file exists, yet the name climbs out of the root to reach it.
    EXPECT_EQ(m_fu.fullPathForFilename("../pack/pic/same.txt"), "");
    m_fu.setOverlayRoot("");
    EXPECT_EQ(m_fu.getStringFromFile("same.txt"), "from pic");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndLogsMissingOnes) {
    EXPECT_EQ(m_fu.getDataFromFile("bytes.bin"), (std::vector<std::uint8_t>{0x00, 0xff, 0x10}));
    EXPECT_EQ(m_fu.getStringFromFile("bytes.bin"), std::string("\x00\xff\x10", 3));

    LogCapture log;
    EXPECT_EQ(m_fu.getStringFromFile("empty.txt"), "");
    // Empty content alone cannot tell an empty file from a missing one; the log does.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(m_fu.getDataFromFile("nothing-here.json").empty());
    EXPECT_EQ(m_fu.getStringFromFile("../outside/secret.txt"), "");
    EXPECT_EQ(log.count("nothing-here.json"), 1);
    EXPECT_EQ(log.count("../outside/secret.txt"), 1);
}

TEST_F(FileUtilsTest, DefaultRootIsTheCurrentDirectory) {
    m_fu.setAssetRoot("");
    EXPECT_EQ(m_fu.getAssetRoot(), ".");
    const fs::path before = fs::current_path();
    // The root was set before this change of folder, so "." must be resolved at lookup, not when
    // it is set. The working directory belongs to the whole process and is put back below.
    fs::current_path(m_tmp / "root");
    EXPECT_EQ(m_fu.getStringFromFile("same.txt"), "from pic");
    fs::current_path(before);
}

} // namespace
