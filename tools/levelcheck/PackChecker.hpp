#pragma once

#include "LevelChecker.hpp"

#include <string>

namespace levelcheck {

// What a pack check found: the report of every level, and the pack's title and level count when
// its pack.json could be read.
struct PackReport : CheckReport {
    std::string title;
    int levels = 0;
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

    PackReport run() const;

private:
    std::string m_root;
};

} // namespace levelcheck
