#pragma once

#include "FuzzSupport.hpp"
#include "PackChecker.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Arbitrary bytes as a one-level pack: the input is cut at each line "--" into pack.json, the table,
// the top and the bottom picture of level 1 (missing parts are missing files). The pack loader must
// refuse or accept without crashing or hanging; an accepted pack holds every file it proved, a content
// hash over them, and is accepted again, without the pixel checks, once that hash is known proven.
inline int fuzzPack(const std::uint8_t* data, std::size_t size) {
    using spotdiff::fuzzing::require;
    static const spotdiff::fuzzing::TempFolder folder("pack");
    folder.empty();
    std::filesystem::create_directories(folder.path() / "level");
    std::filesystem::create_directories(folder.path() / "pic");
    const char* names[] = {"pack.json", "level/LevelPos.json", "pic/1-1.jpg", "pic/1-1a.jpg"};
    std::string_view rest = spotdiff::fuzzing::asText(data, size);
    for (const char* name : names) {
        if (rest.empty()) {
            break;
        }
        const std::size_t cut = rest.find("\n--\n");
        folder.write(name, rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
    }
    const levelcheck::PackChecker checker(folder.path().string());
    const levelcheck::PackReport report = checker.run();
    if (!report.ok()) {
        require(!report.errors.empty(), "a refused pack says why");
        return 0;
    }
    require(report.levels >= 1 && report.levels <= levelcheck::PackChecker::kMaxLevels, "an accepted pack has levels");
    require(report.files.count("pack.json") == 1 && report.files.count("level/LevelPos.json") == 1,
            "an accepted pack keeps its pack.json and table");
    for (const auto& [level, pictures] : report.pictures) {
        require(report.files.count(pictures.first) == 1 && report.files.count(pictures.second) == 1,
                "an accepted pack keeps every picture it proved");
    }
    require(report.hash == levelcheck::PackChecker::contentHash(report.files), "the hash covers the files proven");
    const levelcheck::PackReport again = checker.run([&](const std::string& hash) { return hash == report.hash; });
    require(again.ok() && again.proven, "a pack proven before is accepted by its hash");
    return 0;
}
