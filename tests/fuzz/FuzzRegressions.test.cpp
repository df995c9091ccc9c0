#include "../../fuzz/AtlasEntry.hpp"
#include "../../fuzz/ExifEntry.hpp"
#include "../../fuzz/ImageEntry.hpp"
#include "../../fuzz/LayoutEntry.hpp"
#include "../../fuzz/LevelTableEntry.hpp"
#include "../../fuzz/PackEntry.hpp"
#include "../../fuzz/PictureFileEntry.hpp"
#include "../../fuzz/SoundEntry.hpp"
#include "../../fuzz/StoreEntry.hpp"
#include "../../fuzz/ValueListEntry.hpp"
#include "support/FreshEngine.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Replays every seed and every kept crash input of each fuzzer through the fuzzer's own entry, so a
// fixed crash stays fixed in the ordinary test run. An entry that finds a broken contract aborts.
namespace {

namespace fs = std::filesystem;

struct Fuzzer {
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

const Fuzzer kFuzzers[] = {
    {"level_table", fuzzLevelTable},
    {"layout", fuzzLayout},
    {"atlas", fuzzAtlas},
    {"value_list", fuzzValueList},
    {"store", fuzzStore},
    {"image", fuzzImage},
    {"sound", fuzzSound},
    {"pack", fuzzPack},
    {"picture_file", fuzzPictureFile},
    {"exif", fuzzExif},
};

std::vector<fs::path> inputsIn(const fs::path& folder) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
                out.push_back(entry.path());
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<Fuzzer> {
protected:
    static fs::path fuzzFolder() { return fs::path(SPOTDIFF_SOURCE_DIR) / "fuzz"; }

    void replay(const std::vector<fs::path>& inputs) {
        spotdiff::testing::LogCapture quiet;
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            const std::vector<std::uint8_t> bytes = bytesOf(input);
            EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
        }
    }
};

TEST_P(FuzzInputs, SeedCorpusPasses) {
    const std::vector<fs::path> seeds = inputsIn(fuzzFolder() / "corpus" / GetParam().name);
    ASSERT_FALSE(seeds.empty()) << "every fuzzer keeps a seed corpus";
    replay(seeds);
}

TEST_P(FuzzInputs, KeptCrashInputsPass) {
    replay(inputsIn(fuzzFolder() / "regressions" / GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, FuzzInputs, ::testing::ValuesIn(kFuzzers),
                         [](const ::testing::TestParamInfo<Fuzzer>& param) {
                             return std::string(param.param.name);
                         });

// The store fuzzer's finding, pinned down: SQLite opens a file whose format write version it does not
// know read-only, so the first write falls back to memory. That memory store must hold the file's
// entries and take the writes.
TEST(StoreOfUnwritableFormat, KeepsTheFileEntriesAndTakesWrites) {
    spotdiff::testing::LogCapture log;
    spotdiff::testing::FreshEngine engine;
    spotdiff::testing::TempStore& temp = engine.store();
    temp.store().setIntegerForKey("user_data_level", 9);
    const std::string path = temp.store().getStorePath();
    temp.reopen();
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(18);
        file.put(static_cast<char>(12));
        ASSERT_TRUE(file);
    }

    stage::io::UserDefault& store = temp.store();
    EXPECT_EQ(store.getIntegerForKey("user_data_level", 1), 9);
    store.setIntegerForKey("user_data_best_score", 4);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getIntegerForKey("user_data_best_score"), 4);
    EXPECT_EQ(store.getIntegerForKey("user_data_level", 1), 9);
    EXPECT_EQ(log.count("keeping values in an in-memory store"), 1);
}

} // namespace
