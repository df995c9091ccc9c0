/*
 * Checks reading a whole file under a size cap, with links followed or refused as the caller
 * chooses. One temporary folder holds ordinary files, links, a pipe, a device link and a folder,
 * and a table runs them all through the same read call. A read gives either the complete bytes or
 * an empty result with a fault that names the file.
 */
#include "rules/BoundedFile.hpp"

#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using spotdiff::rules::BoundedFile;
using Links = BoundedFile::Links;

// Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so either
// would hang a reader that does not look at the file type first.
TEST(BoundedFile, ReadsOnlyRegularFilesWithinTheCapAndNeverBlocks) {
    spotdiff::testing::ScopedTempDir dir;
    std::ofstream(dir / "ok.txt") << "twelve bytes";
    std::ofstream(dir / "big.txt") << std::string(101, 'x');
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "ok.txt", dir / "link.txt");
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    // A linked folder on the way is fine: only the file itself may not be a link.
    fs::create_directory_symlink(dir.path(), dir / "via");

    const struct {
        const char* name;
        Links links;
        const char* fault; // "" when the read succeeds
    } cases[] = {
        {"ok.txt", Links::Refuse, ""},
        {"via/ok.txt", Links::Refuse, ""},
        {"link.txt", Links::Follow, ""},
        {"link.txt", Links::Refuse, "is a link"},
        {"big.txt", Links::Follow, "101 bytes, more than the 100 allowed"},
        {"fifo", Links::Follow, "is not a regular file"},
        {"zero", Links::Follow, "is not a regular file"},
        {"zero", Links::Refuse, "is a link"},
        {"folder", Links::Follow, "is not a regular file"},
        {"missing", Links::Follow, "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to prove that a failed read clears the caller's buffer instead of
        // leaving old content.
        std::string bytes = "stale";
        std::string fault;
        const bool ok = BoundedFile::read((dir / c.name).string(), 100, bytes, fault, c.links);
        EXPECT_EQ(ok, *c.fault == '\0') << fault;
        if (ok) {
            EXPECT_EQ(bytes, "twelve bytes");
        } else {
            EXPECT_TRUE(bytes.empty());
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
            EXPECT_NE(fault.find(c.name), std::string::npos) << fault;
        }
    }
}

} // namespace
