// levelmaker [--title TEXT] <folder of pairs> <pack folder>: turns picture pairs (NAME.jpg or .png with
// NAME-changed.jpg or .png, any size) into a level pack the game plays with --pack, every level proven
// by the level checker. Exits 0 when every pair became a level, 1 when a pair was refused or the pack
// could not be written, 2 on bad arguments.
#include "LevelMaker.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string title;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--title" && i + 1 < argc) {
            title = argv[++i];
        } else if (!arg.empty() && arg[0] != '-') {
            paths.push_back(arg);
        } else {
            paths.clear();
            break;
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: levelmaker [--title TEXT] <folder of pairs> <pack folder>\n");
        return 2;
    }
    if (title.empty()) {
        title = std::filesystem::path(paths[0]).lexically_normal().filename().string();
        if (title.empty() || title == ".") {
            title = std::filesystem::path(paths[0]).lexically_normal().parent_path().filename().string();
        }
    }
    const auto report = levelmaker::LevelMaker::make(paths[0], paths[1], title);
    for (const auto& line : report.lines) {
        std::printf("%s\n", line.c_str());
    }
    for (const auto& refusal : report.refusals) {
        std::fprintf(stderr, "levelmaker: refused %s\n", refusal.c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelmaker: %s\n", error.c_str());
    }
    if (report.levels > 0 && report.errors.empty()) {
        std::printf(
            "levelmaker: pack \"%s\" with %d level(s) written to %s; play it with: spotdiff --pack %s\n",
            title.c_str(), report.levels, paths[1].c_str(), paths[1].c_str());
    }
    return report.ok() ? 0 : 1;
}
