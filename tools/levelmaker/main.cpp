// levelmaker [--title TEXT] [--make-changes [--differences N] [--difficulty easy|medium|hard] [--seed S]]
// <folder> <pack folder>: turns picture pairs (NAME.jpg or .png with NAME-changed.jpg or .png, any size)
// into a level pack the game plays with --pack, every level proven by the level checker. With
// --make-changes, a photo without a changed picture gets one made for it. Exits 0 when every pair or
// photo became a level, 1 when one was refused or the pack could not be written, 2 on bad arguments.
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

template <typename T> std::optional<T> number(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int usage(const char* why) {
    if (why != nullptr) {
        std::fprintf(stderr, "levelmaker: %s\n", why);
    }
    std::fprintf(stderr, "usage: levelmaker [--title TEXT] [--make-changes [--differences N] "
                         "[--difficulty easy|medium|hard] [--seed S]] <folder of pairs or photos> "
                         "<pack folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using levelmaker::changes::ChangeOptions;
    std::string title;
    std::vector<std::string> paths;
    bool makeChanges = false;
    bool changeFlags = false;
    std::optional<std::uint64_t> seed;
    ChangeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--title" && hasValue) {
            title = argv[++i];
        } else if (arg == "--make-changes") {
            makeChanges = true;
        } else if (arg == "--differences" && hasValue) {
            const auto n = number<int>(argv[++i]);
            if (!n || *n < ChangeOptions::kMinDifferences || *n > ChangeOptions::kMaxDifferences) {
                return usage("--differences takes a number from 3 to 8");
            }
            options.differences = *n;
            changeFlags = true;
        } else if (arg == "--difficulty" && hasValue) {
            const auto d = levelmaker::changes::parseDifficulty(argv[++i]);
            if (!d) {
                return usage("--difficulty takes easy, medium or hard");
            }
            options.difficulty = *d;
            changeFlags = true;
        } else if (arg == "--seed" && hasValue) {
            seed = number<std::uint64_t>(argv[++i]);
            if (!seed) {
                return usage("--seed takes a whole number from 0 to 18446744073709551615");
            }
            changeFlags = true;
        } else if (!arg.empty() && arg[0] != '-') {
            paths.push_back(arg);
        } else {
            return usage(nullptr);
        }
    }
    if (paths.size() != 2) {
        return usage(nullptr);
    }
    if (changeFlags && !makeChanges) {
        return usage("--differences, --difficulty and --seed go with --make-changes");
    }
    if (title.empty()) {
        title = std::filesystem::path(paths[0]).lexically_normal().filename().string();
        if (title.empty() || title == ".") {
            title = std::filesystem::path(paths[0]).lexically_normal().parent_path().filename().string();
        }
    }
    if (makeChanges) {
        if (seed) {
            options.seed = *seed;
        } else {
            std::random_device device;
            options.seed = (std::uint64_t{device()} << 32) | device();
            std::printf("levelmaker: seed %llu (make the same pack again with --seed %llu)\n",
                        static_cast<unsigned long long>(options.seed),
                        static_cast<unsigned long long>(options.seed));
        }
    }
    const auto report =
        levelmaker::LevelMaker::make(paths[0], paths[1], title, makeChanges ? &options : nullptr);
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
