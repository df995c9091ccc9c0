/*
 * Checks a level pack and, when it passes, switches the file layer and the store over to it. The
 * list of hashes proven earlier is read first and handed to the checker as a lookup, and a newly
 * proven hash is added to it afterwards. A refusal returns before the file layer or the store is
 * touched. On success, the store folder and the picture hashes are worked out while the report
 * still holds the file bytes; then the bytes move to the file layer, the store changes folder, and
 * the progress is matched in it.
 */
#include "host/desktop/PackSetup.hpp"

#include "PackChecker.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"
#include "host/desktop/PackProgress.hpp"
#include "rules/BoundedFile.hpp"
#include "rules/ContentHash.hpp"

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace spotdiff::desktop {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProofFile = "proven.txt";
// One mebibyte holds about 16,000 lines of a 64-character hash and its newline.
constexpr std::size_t kMaxProofBytes = std::size_t{1} << 20;

// Makes a title fit for a folder name: "Level Pack 2!" becomes "levelpack2", cut at 32 characters.
// A title with no usable character becomes "pack". The loop variable is unsigned because isalnum
// and tolower are undefined for negative values.
std::string slugOf(const std::string& title) {
    std::string slug;
    for (const unsigned char c : title) {
        if (std::isalnum(c) && slug.size() < 32) {
            slug += static_cast<char>(std::tolower(c));
        }
    }
    return slug.empty() ? "pack" : slug;
}

// The content hashes of packs proven before, one per line.
std::set<std::string> provenHashes(const fs::path& file) {
    std::string text;
    std::string fault;
    std::set<std::string> out;
    // A list that is absent, too large or unreadable gives an empty set, which only means that
    // packs get the full check again.
    if (rules::BoundedFile::read(file.string(), kMaxProofBytes, text, fault,
                                 rules::BoundedFile::Links::Refuse)) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Lines of another length, such as one cut short by an interrupted write, are passed
            // over.
            if (line.size() == 64) {
                out.insert(line);
            }
        }
    }
    return out;
}

// Failures are ignored here: a hash that was not written costs a full check next time and nothing
// else.
void rememberProven(const fs::path& file, const std::string& hash) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Past the cap the list starts again: it only saves time.
    const bool full = fs::file_size(file, ec) > kMaxProofBytes - 100;
    // The margin of 100 bytes leaves room for one more hash, so the file stays within the size
    // that provenHashes accepts. For a file that does not exist yet, file_size returns the largest
    // possible value, so the truncating mode is chosen and simply creates it.
    std::ofstream out(file, full ? std::ios::trunc : std::ios::app);
    out << hash << '\n';
}

} // namespace

std::string PackSetup::storeFolderFor(const std::string& dataDir, const std::string& title,
                                      const std::string& tableText) {
    // FNV-1a, 64 bits.
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : tableText) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen digits and the terminating zero. The padding with zeros keeps the length the same
    // for small hashes.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
    return (fs::path(dataDir) / "packs" / (slugOf(title) + "-" + hex)).string();
}

std::string PackSetup::storeFolderForId(const std::string& dataDir, const std::string& title,
                                        const std::string& id) {
    return (fs::path(dataDir) / "packs" / (slugOf(title) + "-id-" + id)).string();
}

bool PackSetup::apply(const std::string& packDir, const std::string& dataDir) {
    const std::string base = dataDir.empty() ? stage::io::UserDefault::storeDirectory() : dataDir;
    const fs::path proofFile = fs::path(base) / "packs" / kProofFile;
    // With no base folder there is no list to read; the pack is still checked, then refused below.
    const std::set<std::string> proven = base.empty() ? std::set<std::string>() : provenHashes(proofFile);
    levelcheck::PackReport report =
        levelcheck::PackChecker(packDir).run([&](const std::string& hash) { return proven.count(hash) > 0; });
    if (!report.ok() || base.empty()) {
        const std::string why =
            !report.ok() ? report.errors.front() : "there is no folder to keep its progress in";
        stage::log("level pack %s refused: %s (%zu problem(s) in all); playing the built-in levels",
                   packDir.c_str(), why.c_str(), report.ok() ? std::size_t{1} : report.errors.size());
        return false;
    }
    if (!report.proven) {
        rememberProven(proofFile, report.hash);
    }
    // A pack with an id keeps its progress through every remake; one made before packs had ids keeps
    // the folder of its title and table.
    const std::string store =
        report.id.empty() ? storeFolderFor(base, report.title,
                                           report.files[std::string("level/") + rules::LevelTable::kFileName])
                          : storeFolderForId(base, report.title, report.id);
    // Has to be filled before the bytes are moved out of the report further down.
    std::map<int, std::string> contentByLevel;
    for (const auto& [level, names] : report.pictures) {
        rules::ContentHash hash;
        hash.addField(report.files[names.first]);
        hash.addField(report.files[names.second]);
        contentByLevel[level] = hash.hex();
    }
    // The game plays the bytes just proven, whatever happens to the folder from now on.
    auto& files = stage::io::FileUtils::getInstance();
    files.setOverlayRoot({});
    // The report's files are gone after this move; the log line at the end uses its other fields
    // only.
    files.setMemoryFiles("pack " + packDir, std::move(report.files));
    // The folder has to change before follow runs, because follow writes to whichever store
    // getInstance gives it. In the other order the pack's keys would land among the built-in
    // levels' progress.
    stage::io::UserDefault::purge();
    stage::io::UserDefault::setStoreDirectory(store);
    PackProgress::follow(contentByLevel);
    stage::log("playing the level pack \"%s\" from %s: %d level(s)%s, progress in %s", report.title.c_str(),
               packDir.c_str(), report.levels, report.proven ? " (proven before)" : "", store.c_str());
    return true;
}

} // namespace spotdiff::desktop
