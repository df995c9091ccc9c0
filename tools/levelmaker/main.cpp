// levelmaker [options] <folder of pairs> <pack folder>: turns picture pairs (NAME.jpg with
// NAME-changed.jpg, any size and picture format it reads) into a level pack the game plays with --pack,
// every level proven by the level checker; with --make-changes a photo without a changed picture gets
// one made for it. Exits 0 when every pair or photo became a level, 1 when one was refused or the pack
// could not be written, 2 on bad arguments.
#include "ChangeOptions.hpp"
#include "LevelMaker.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Parses the whole text or gives nullopt. std::from_chars skips no leading space and takes no plus
// sign, and for an unsigned T it takes no minus either, so "-1" fails as a seed. An empty text or
// a value too large for T sets ec. With "5x" ec stays clear but end stops at the x, which is why
// the end is compared too.
template <typename T> std::optional<T> number(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The pairs folder's own name however it was written ("pairs/", "." and ".." included); "Levels" for
// the file system's root.
std::string folderName(const std::string& path) {
    std::error_code ec;
    // Normalising works on the text alone and follows no symbolic links. From /a/b, "." becomes
    // "/a/b/" and ".." becomes "/a/": the trailing slash leaves an empty file name, so the step
    // below goes up to the parent path to drop it. If absolute() fails it returns an empty path,
    // which ends as "Levels".
    std::filesystem::path folder = std::filesystem::absolute(path, ec).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    const std::string name = folder.filename().string();
    return name.empty() ? "Levels" : name;
}

// The range of --differences is spelled out here and again in main's message, while the check uses
// ChangeOptions' constants: a change to those has to be carried into both texts.
const char* const kUsage =
    "usage: levelmaker [--title TEXT] [--colour-blind-safe] [--no-review]\n"
    "                  [--make-changes [--differences N] [--difficulty easy|medium|hard] [--seed S]]\n"
    "                  <folder of pairs> <pack folder>\n"
    "Turns each pair NAME.EXT and NAME-changed.EXT (.jpg, .jpeg, .png, .webp, .heic, .heif; any size) into\n"
    "a level and writes the pack: pic/, level/LevelPos.json, pack.json and a review sheet per pair in\n"
    "review/NAME.png. NAME-marks.png (white islands on black, the original's size) gives the differences\n"
    "by hand. Places in messages are pixels of the original photo from its top-left corner.\n"
    "  --title TEXT          the pack's title (default: the pairs folder's name)\n"
    "  --colour-blind-safe   refuse a level a simulated colour deficiency cannot solve (default: warn)\n"
    "  --no-review           write no review sheets\n"
    "  --make-changes        make the changed picture of every photo that has no NAME-changed partner:\n"
    "                        objects of the photo removed, recoloured, copied, mirrored, resized or cut,\n"
    "                        each proven visible to every vision the checker simulates\n"
    "  --differences N       differences per made level, 3 to 8 (default 5)\n"
    "  --difficulty LEVEL    easy (large, salient changes), medium (default) or hard (small, subtle)\n"
    "  --seed S              the same seed makes the same pack; without it a seed is drawn and printed\n"
    "  --help                this text\n";

// Returns the exit code for bad arguments so that main can end with `return usage(...)`. A null
// `why` prints the usage text alone.
int usage(const char* why) {
    if (why != nullptr) {
        std::fprintf(stderr, "levelmaker: %s\n", why);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using levelmaker::changes::ChangeOptions;
    levelmaker::MakeOptions options;
    std::vector<std::string> paths;
    // Held until the loop ends, so a --help further along still wins with exit code 0. A bad
    // option value ends the run at once instead.
    bool bad = false;
    bool makeChanges = false;
    bool changeFlags = false;
    // Optional, so that --seed 0 is told apart from no seed at all.
    std::optional<std::uint64_t> seed;
    ChangeOptions changeOptions;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option that needs a value but stands last fails the `i + 1 < argc` test and falls
        // through to the final else. Otherwise the next argument is taken whatever it looks like:
        // `--title --no-review` sets the title to "--no-review".
        if (arg == "--title" && i + 1 < argc) {
            options.title = argv[++i];
        } else if (arg == "--colour-blind-safe") {
            options.colourBlindSafe = true;
        } else if (arg == "--no-review") {
            options.reviewSheets = false;
        } else if (arg == "--make-changes") {
            makeChanges = true;
        } else if (arg == "--differences" && i + 1 < argc) {
            const auto n = number<int>(argv[++i]);
            if (!n || *n < ChangeOptions::kMinDifferences || *n > ChangeOptions::kMaxDifferences) {
                return usage("--differences takes a number from 3 to 8");
            }
            changeOptions.differences = *n;
            changeFlags = true;
        } else if (arg == "--difficulty" && i + 1 < argc) {
            const auto d = levelmaker::changes::parseDifficulty(argv[++i]);
            if (!d) {
                return usage("--difficulty takes easy, medium or hard");
            }
            changeOptions.difficulty = *d;
            changeFlags = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = number<std::uint64_t>(argv[++i]);
            if (!seed) {
                return usage("--seed takes a whole number from 0 to 18446744073709551615");
            }
            // Remembers that an option needing --make-changes was given. The check waits until
            // after the loop, so the options may come in any order.
            changeFlags = true;
        } else if (!arg.empty() && arg[0] != '-') {
            paths.push_back(arg);
        } else {
            // Reached by an unknown option, a missing value, an empty argument or a lone "-". A
            // folder whose name starts with a dash has to be written as "./-name".
            bad = true;
        }
    }
    if (bad || paths.size() != 2) {
        return usage(nullptr);
    }
    if (changeFlags && !makeChanges) {
        return usage("--differences, --difficulty and --seed go with --make-changes");
    }
    if (makeChanges) {
        if (seed) {
            changeOptions.seed = *seed;
        } else {
            std::random_device device;
            // Two 32-bit draws fill the 64-bit seed: 1 and then 2 would give 4294967298. The first
            // is widened before the shift, since shifting a 32-bit value by 32 is undefined.
            changeOptions.seed = (std::uint64_t{device()} << 32) | device();
            // Printed before the work starts, so the seed is known even when the run ends in
            // refusals. The casts match %llu on platforms where std::uint64_t is unsigned long.
            std::printf("levelmaker: seed %llu (make the same pack again with --seed %llu)\n",
                        static_cast<unsigned long long>(changeOptions.seed),
                        static_cast<unsigned long long>(changeOptions.seed));
        }
        options.makeChanges = changeOptions;
    }
    // An explicit --title "" also ends up with the folder's name.
    if (options.title.empty()) {
        options.title = folderName(paths[0]);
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
    // A teacher often reads the run through one pipe or file: what went to stdout must come out before the
    // refusals, or they land ahead of the lines they follow, or in the middle of one.
    std::fflush(stdout);
    for (const auto& refusal : report.refusals) {
        std::fprintf(stderr, "levelmaker: refused %s\n", refusal.c_str());
    }
    for (const auto& error : report.errors) {
        std::fprintf(stderr, "levelmaker: %s\n", error.c_str());
    }
    // Refusals alone do not hold this message back: with three pairs and one refused, the pack of
    // two levels is still announced. An entry in errors does, however many levels were made.
    if (report.levels > 0 && report.errors.empty()) {
        std::printf("levelmaker: pack \"%s\" with %d level(s) written to %s; review sheets in %s-review; "
                    "play it with: spotdiff --pack %s\n",
                    options.title.c_str(), report.levels, paths[1].c_str(), paths[1].c_str(),
                    paths[1].c_str());
    }
    return report.ok() ? 0 : 1;
}
