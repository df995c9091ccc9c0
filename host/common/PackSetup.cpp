/*
 * Checks a level pack and, if it passes, points the engine's overlay root at it and its store at a
 * folder kept for that pack. Every check comes before the first change to engine state, so a
 * refusal leaves both settings as they were. The folder name depends on title and table text, so a
 * pack with an edited table starts with separate progress.
 */
#include "host/common/PackSetup.hpp"

#include "PackChecker.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace spotdiff::desktop {

std::string PackSetup::storeFolderFor(const std::string& dataDir, const std::string& title,
                                      const std::string& tableText) {
    // "Cats & Dogs 2" gives "catsdogs2"; a title without letters or digits leaves this empty and
    // "pack" stands in below.
    std::string slug;
    for (const unsigned char c : title) {
        if (std::isalnum(c) && slug.size() < 32) {
            slug += static_cast<char>(std::tolower(c));
        }
    }
    // FNV-1a, 64 bits.
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : tableText) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen zero-padded hex digits and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return (std::filesystem::path(dataDir) / "packs" / ((slug.empty() ? "pack" : slug) + "-" + hex)).string();
}

bool PackSetup::apply(const std::string& packDir, const std::string& dataDir) {
    const levelcheck::PackReport report = levelcheck::PackChecker(packDir).run();
    const std::string base = dataDir.empty() ? stage::io::UserDefault::storeDirectory() : dataDir;
    if (!report.ok() || base.empty()) {
        // The first error is read unchecked, so a report that is not ok must carry at least one.
        const std::string why =
            !report.ok() ? report.errors.front() : "there is no folder to keep its progress in";
        stage::log("level pack %s refused: %s (%zu problem(s) in all); playing the built-in levels",
                   packDir.c_str(), why.c_str(), report.ok() ? std::size_t{1} : report.errors.size());
        return false;
    }
    // Binary mode keeps the hashed bytes the same as those on disk.
    std::ifstream table(std::filesystem::path(packDir) / "level" / "LevelPos.json", std::ios::binary);
    std::ostringstream text;
    text << table.rdbuf();
    const std::string store = storeFolderFor(base, report.title, text.str());
    stage::io::FileUtils::getInstance().setOverlayRoot(packDir);
    stage::io::UserDefault::setStoreDirectory(store);
    stage::log("playing the level pack \"%s\" from %s: %d level(s), progress in %s", report.title.c_str(),
               packDir.c_str(), report.levels, store.c_str());
    return true;
}

} // namespace spotdiff::desktop
