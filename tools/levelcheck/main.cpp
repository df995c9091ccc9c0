// levelcheck <asset root>: proves the level table true against the picture pairs; exits non-zero and
// names every fault when it is not.
#include "LevelChecker.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelcheck <asset root>\n");
        return 2;
    }
    const auto report = levelcheck::LevelChecker(argv[1]).run();
    for (const auto& line : report.lines) {
        std::printf("%s\n", line.c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
    }
    if (!report.ok()) {
        std::fprintf(stderr, "levelcheck: %zu problem(s) in %s\n", report.errors.size(), argv[1]);
        return 1;
    }
    std::printf("levelcheck: all %zu levels ok\n", report.lines.size());
    return 0;
}
