/*
 * Checks the statistics taken over a table of levels: how well difficulty follows the level
 * number, and the mean over a range of levels.
 */
#include "DifficultyTable.hpp"

#include <gtest/gtest.h>

namespace {

using levelcheck::DifficultyTable;
using levelcheck::LevelDifficulty;

std::vector<LevelDifficulty> levels(const std::vector<double>& difficulties) {
    std::vector<LevelDifficulty> out;
    for (std::size_t i = 0; i < difficulties.size(); ++i) {
        LevelDifficulty l{static_cast<int>(i) + 1, 1, {}, 0.0};
        levelcheck::Difference d;
        d.difficulty = difficulties[i];
        // Two equal differences make the level's average exactly the number given.
        l.differences = {d, d};
        out.push_back(l);
    }
    return out;
}

TEST(DifficultyTableTest, RankCorrelationOfDifficultyWithTheLevel) {
    struct Case {
        const char* name;
        std::vector<double> difficulties;
        double expected;
    };
    // With ties, equal values share their mean rank: 1, 1, 2, 2 rank as 1.5, 1.5, 3.5, 3.5 against
    // 1 to 4, which gives 4 / sqrt(4 * 5) = 0.894. A flat or single-level table has no spread to
    // correlate and must give 0.
    const Case cases[] = {
        {"rising", {0.1, 0.5, 0.9, 2.0}, 1.0},
        {"falling", {3.0, 2.0, 1.0, 0.0}, -1.0},
        {"rising with ties", {1.0, 1.0, 2.0, 2.0}, 0.894},
        {"flat", {1.0, 1.0, 1.0}, 0.0},
        {"one level", {1.0}, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DifficultyTable::rankCorrelation(levels(c.difficulties)), c.expected, 0.001) << c.name;
    }
}

TEST(DifficultyTableTest, MeanOverARangeOfLevels) {
    const auto table = levels({1.0, 2.0, 3.0, 5.0});
    // Both ends of the range count, so levels 3 and 4 give (3 + 5) / 2. A range that holds no
    // level, and a level without differences, give 0.
    EXPECT_DOUBLE_EQ(DifficultyTable::meanDifficulty(table, 3, 4), 4.0);
    EXPECT_DOUBLE_EQ(DifficultyTable::meanDifficulty(table, 9, 12), 0.0);
    EXPECT_DOUBLE_EQ(LevelDifficulty{}.difficulty(), 0.0);
}

} // namespace
