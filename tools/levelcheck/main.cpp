// levelcheck [--differences] <asset root>: proves the built-in level table true against the picture pairs.
// levelcheck [--differences] --pack <pack folder>: proves a level pack true the same way (1 to 60 levels).
// Either way prints the measured difficulty of every level (--differences: and of every difference), and
// exits non-zero and names every fault when the table is not true.
#include "LevelChecker.hpp"
#include "PackChecker.hpp"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    // Looks through all the arguments before any of them is judged, so "--pack --help" prints the
    // help to stdout and exits 0 instead of ending in the usage error.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: levelcheck [--differences] <asset root>\n"
                       "       levelcheck [--differences] --pack <pack folder>\n"
                       "Proves the built-in level table, or a level pack, true against its picture pairs and "
                       "prints every\n"
                       "level's difficulty (--differences: every difference's measures). Places are picture "
                       "pixels from the\n"
                       "picture's top-left corner. Exits 0 when all is true, 1 naming every fault, 2 on bad "
                       "arguments.\n",
                       stdout);
            return 0;
        }
    }
    int arg = 1;
    // The options have a fixed order: arg steps past --differences first, then past --pack. With
    // "--pack --differences dir" the first test fails, the second takes --pack, and two arguments
    // are left over, so the run exits 2.
    const bool each = arg < argc && std::string(argv[arg]) == "--differences";
    arg += each ? 1 : 0;
    const bool pack = arg < argc && std::string(argv[arg]) == "--pack";
    arg += pack ? 1 : 0;
    // Exactly one argument must be left, and it is the root. This also keeps argv[arg] in range:
    // with "--pack" alone argc is 2 and arg is 2, so the run stops here.
    if (arg != argc - 1) {
        std::fprintf(stderr, "usage: levelcheck [--differences] <asset root>\n"
                             "       levelcheck [--differences] --pack <pack folder>\n");
        return 2;
    }
    const char* root = argv[arg];
    levelcheck::PackReport packReport;
    levelcheck::CheckReport builtIn;
    if (pack) {
        packReport = levelcheck::PackChecker(root).run();
    } else {
        builtIn = levelcheck::LevelChecker(root).run();
    }
    // PackReport derives from CheckReport and both operands are lvalues, so the reference binds to
    // the chosen report without a copy. The title is not in the base, so the closing message reads
    // it from packReport.
    const levelcheck::CheckReport& report = pack ? packReport : builtIn;
    for (const auto& line : report.lines) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("%s\n", levelcheck::DifficultyTable::header().c_str());
    for (const auto& level : report.measures) {
        std::printf("%s\n", levelcheck::DifficultyTable::row(level).c_str());
        // `each` is part of the loop condition: without --differences the loop ends before its
        // first step.
        for (std::size_t i = 0; each && i < level.differences.size(); ++i) {
            std::printf("    %s\n", levelcheck::DifficultyTable::difference(level.differences[i]).c_str());
        }
    }
    // The three bands presume a table of 60 levels. A pack may hold a single level, so it gets
    // only the rows above.
    if (!pack) {
        std::printf(
            "difficulty: levels 1-20 %.2f, 21-40 %.2f, 41-60 %.2f; rank correlation with the level %.2f\n",
            levelcheck::DifficultyTable::meanDifficulty(report.measures, 1, 20),
            levelcheck::DifficultyTable::meanDifficulty(report.measures, 21, 40),
            levelcheck::DifficultyTable::meanDifficulty(report.measures, 41, 60),
            levelcheck::DifficultyTable::rankCorrelation(report.measures));
    }
    for (const auto& warning : report.warnings) {
        std::printf("levelcheck: warning: %s\n", warning.c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    }
    // The verdict comes after the tables, so a failing run still shows what was measured.
    if (!report.ok()) {
        std::fprintf(stderr, "levelcheck: %zu problem(s) in %s\n", report.errors.size(), root);
        return 1;
    }
    if (pack) {
        std::printf("levelcheck: pack \"%s\": all %zu levels ok\n", packReport.title.c_str(),
                    report.lines.size());
    } else {
        std::printf("levelcheck: all %zu levels ok\n", report.lines.size());
    }
    return 0;
}
