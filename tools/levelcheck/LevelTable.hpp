#pragma once

#include "rules/BoundedFile.hpp"
#include "rules/Level.hpp"
#include "rules/LevelTable.hpp"

#include <string>
#include <vector>

namespace levelcheck {

using Position = spotdiff::rules::Position;
using LevelEntry = spotdiff::rules::Level;

// The level table as the checker reads it: rules::LevelTable in strict mode, so every record must be
// an object with integer "level", "pic_id" and all eight "posN_x"/"posN_y" keys (a pair with x of 1000
// is empty), and any "posN_w"/"posN_h" a touch size the rules allow.
class LevelTable {
public:
    // The table of `json`; the one fault, naming the record and key, when it is not true.
    static spotdiff::rules::LevelTable::Result read(const std::string& json);
    // Same, from a file; a file that is missing, not a regular file or larger than the table's cap
    // is a fault naming it, read no further.
    static spotdiff::rules::LevelTable::Result
    readFile(const std::string& path,
             spotdiff::rules::BoundedFile::Links links = spotdiff::rules::BoundedFile::Links::Follow);

    // As read() and readFile(), throwing std::runtime_error with the fault (for the tools, which use
    // exceptions; the checker itself does not).
    static std::vector<LevelEntry> parse(const std::string& json);
    static std::vector<LevelEntry> load(const std::string& path);
};

} // namespace levelcheck
