#pragma once

#include "data/LevelLis.hpp"
#include "rules/LevelTable.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace spotdiff::data {

// The level table, read once from "LevelPos.json" and kept for the life of the process.
//
// The file is a JSON array of objects, one per level, in table order, each with the integer keys
// "level", "pic_id" and "pos1_x", "pos1_y" ... "pos8_x", "pos8_y". A pair whose x is exactly 1000 is
// empty: it adds no position and its y is not read. Every other pair adds the point (x, y), and its
// touch area from "posN_w"/"posN_h" (80 x 80 without them). The file's rules are rules::LevelTable's,
// read in its lenient mode.
//
// Bad input never stops the game: a text that does not parse logs "GetParseError <message>" and adds
// nothing; a top level that is not an array adds nothing and logs one line; an element that is not an object,
// lacks a key it needs or holds anything but a 32-bit integer there is logged with its index and skipped, and
// the good elements are kept. Nesting depth does not matter: parsing does not recurse.
class LevelData {
public:
    static constexpr const char* kFileName = rules::LevelTable::kFileName;

    // The live spotdiff::Services' level table; aborts when none is live.
    static LevelData* getInstance();

    // Empty; init() runs and does nothing.
    LevelData() { init(); }
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    // Does nothing; true.
    bool init();

    // Reads "LevelPos.json" through the file utility's search paths and appends its records.
    // Returns how many were appended.
    std::size_t parseJsonFile();
    // Same, from a text already in memory.
    std::size_t parseJsonString(std::string_view json);

    // The records in table order. Callers copy the list; the records are shared.
    const std::vector<stage::RefPtr<LevelLis>>& getLevelData() const { return m_levels; }
    // Drops every record (tests and tools; the game reads the table once).
    void clear() { m_levels.clear(); }

private:
    std::vector<stage::RefPtr<LevelLis>> m_levels;
};

} // namespace spotdiff::data
