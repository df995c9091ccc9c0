// levelmaker [options] <folder of pairs> <pack folder>: turns picture pairs (NAME.jpg with
// NAME-changed.jpg, any size and picture format it reads) into a level pack the game plays with --pack,
// every level proven by the level checker. Exits 0 when every pair became a level, 1 when a pair was
// refused or the pack could not be written, 2 on bad arguments.
#include "LevelMaker.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: levelmaker [--title TEXT] [--colour-blind-safe] [--no-review] <folder of pairs> <pack folder>\n"
    "Turns each pair NAME.EXT and NAME-changed.EXT (.jpg, .jpeg, .png, .webp, .heic, .heif; any size) into\n"
    "a level and writes the pack: pic/, level/LevelPos.json, pack.json and a review sheet per pair in\n"
    "review/NAME.png. NAME-marks.png (white islands on black, the original's size) gives the differences\n"
    "by hand. Places in messages are pixels of the original photo from its top-left corner.\n"
    "  --title TEXT          the pack's title (default: the pairs folder's name)\n"
    "  --colour-blind-safe   refuse a level a simulated colour deficiency cannot solve (default: warn)\n"
    "  --no-review           write no review sheets\n"
    "  --help                this text\n";

} // namespace

int main(int argc, char** argv) {
    levelmaker::MakeOptions options;
    std::vector<std::string> paths;
    bool bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--title" && i + 1 < argc) {
            options.title = argv[++i];
        } else if (arg == "--colour-blind-safe") {
            options.colourBlindSafe = true;
        } else if (arg == "--no-review") {
            options.reviewSheets = false;
        } else if (!arg.empty() && arg[0] != '-') {
            paths.push_back(arg);
        } else {
            bad = true;
        }
    }
    if (bad || paths.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.title.empty()) {
        options.title = std::filesystem::path(paths[0]).lexically_normal().filename().string();
        if (options.title.empty() || options.title == ".") {
            options.title =
                std::filesystem::path(paths[0]).lexically_normal().parent_path().filename().string();
        }
    }
    const auto report = levelmaker::LevelMaker::make(paths[0], paths[1], options);
    for (const auto& line : report.notices) {
        std::printf("levelmaker: %s\n", line.c_str());
    }
    for (const auto& line : report.changes) {
        std::printf("%s\n", line.c_str());
    }
    for (const auto& line : report.lines) {
        std::printf("%s\n", line.c_str());
    }
    for (const auto& line : report.warnings) {
        std::printf("levelmaker: warning: %s\n", line.c_str());
    }
    for (const auto& refusal : report.refusals) {
        std::fprintf(stderr, "levelmaker: refused %s\n", refusal.c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelmaker: %s\n", error.c_str());
    }
    if (report.levels > 0 && report.errors.empty()) {
        std::printf("levelmaker: pack \"%s\" with %d level(s) written to %s; review sheets in %s-review; "
                    "play it with: spotdiff --pack %s\n",
                    options.title.c_str(), report.levels, paths[1].c_str(), paths[1].c_str(),
                    paths[1].c_str());
    }
    return report.ok() ? 0 : 1;
}
