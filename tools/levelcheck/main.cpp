// levelcheck <asset root>: proves the built-in level table true against the picture pairs.
// levelcheck --pack <pack folder>: proves a level pack true the same way (1 to 60 levels).
// Exits non-zero and names every fault when the table is not true.
#include "LevelChecker.hpp"
#include "PackChecker.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool pack = argc == 3 && std::string(argv[1]) == "--pack";
    if (argc != 2 && !pack) {
        std::fprintf(stderr, "usage: levelcheck <asset root>\n       levelcheck --pack <pack folder>\n");
        return 2;
    }
    const char* root = argv[argc - 1];
    levelcheck::PackReport packReport;
    levelcheck::CheckReport builtIn;
    if (pack) {
        packReport = levelcheck::PackChecker(root).run();
    } else {
        builtIn = levelcheck::LevelChecker(root).run();
    }
    const levelcheck::CheckReport& report = pack ? packReport : builtIn;
    for (const auto& line : report.lines) {
        std::printf("%s\n", line.c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    }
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
