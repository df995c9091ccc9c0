#pragma once

#include "LevelChecker.hpp"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace levelcheck {

// What a pack check found: the report of every level, and the pack's title and level count when
// its pack.json could be read.
struct PackReport : CheckReport {
    std::string title;
    // The pack's stable id ("id" of pack.json, 16 lowercase hex digits); "" for a pack made before
    // packs had one.
    std::string id;
    int levels = 0;
    // Every file read, by its path in the pack ("pack.json", "level/LevelPos.json", "pic/1-3.jpg"):
    // the bytes proven, for a caller to use instead of reading the folder again.
    std::map<std::string, std::string> files;
    // The top and bottom picture of each level, by level number, as keys of `files`.
    std::map<int, std::pair<std::string, std::string>> pictures;
    // The content hash of `files` (once they all were read and the table is sound), and whether the
    // caller knew it as proven, so the pictures' pixel checks were skipped.
    std::string hash;
    bool proven = false;
};

// Proves a level pack true: a folder with nothing but pack.json ({"title": TEXT, "levels": [one object per
// level]}), level/LevelPos.json and pic/1-<id>.jpg, pic/1-<id>a.jpg. The table holds 1 to 60 levels
// numbered 1..N in order with distinct picture ids in 1..60, as many as pack.json lists; every level
// has 1 to 8 positions and passes the same placement and pixel checks as the built-in levels. Nothing
// here throws (the web build has no exception handling): every fault is a line of the report.
class PackChecker {
public:
    static constexpr int kMaxLevels = 60;
    static constexpr const char* kPackFile = "pack.json";
    static constexpr std::size_t kMaxPackFileBytes = std::size_t{256} << 10;

    explicit PackChecker(std::string packRoot) : m_root(std::move(packRoot)) {}

    // Reads every file of the pack once and proves it. `proven`, when given, is asked with the
    // content hash once every file is read: true skips the pixel checks of an unchanged pack.
    PackReport run(const std::function<bool(const std::string& hash)>& proven = {}) const;
    // SHA-256 over the files' names and bytes.
    static std::string contentHash(const std::map<std::string, std::string>& files);

private:
    std::string m_root;
};

} // namespace levelcheck
