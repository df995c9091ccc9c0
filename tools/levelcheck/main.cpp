// levelcheck <asset root>: proves the level table true against the picture pairs and prints the measured
// difficulty of every level; exits non-zero and names every fault when the table is not true.
#include "LevelChecker.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool each = argc == 3 && std::string(argv[1]) == "--differences";
    if (argc != 2 && !each) {
        std::fprintf(stderr, "usage: levelcheck [--differences] <asset root>\n");
        return 2;
    }
    const char* root = argv[argc - 1];
    const auto report = levelcheck::LevelChecker(root).run();
    for (const auto& line : report.lines) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("%s\n", levelcheck::DifficultyTable::header().c_str());
    for (const auto& level : report.levels) {
        std::printf("%s\n", levelcheck::DifficultyTable::row(level).c_str());
        for (std::size_t i = 0; each && i < level.differences.size(); ++i) {
            std::printf("    %s\n", levelcheck::DifficultyTable::difference(level.differences[i]).c_str());
        }
    }
    std::printf(
        "difficulty: levels 1-20 %.2f, 21-40 %.2f, 41-60 %.2f; rank correlation with the level %.2f\n",
        levelcheck::DifficultyTable::meanDifficulty(report.levels, 1, 20),
        levelcheck::DifficultyTable::meanDifficulty(report.levels, 21, 40),
        levelcheck::DifficultyTable::meanDifficulty(report.levels, 41, 60),
        levelcheck::DifficultyTable::rankCorrelation(report.levels));
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    }
    if (!report.ok()) {
        std::fprintf(stderr, "levelcheck: %zu problem(s) in %s\n", report.errors.size(), root);
        return 1;
    }
    std::printf("levelcheck: all %zu levels ok\n", report.lines.size());
    return 0;
}
