#pragma once

#include <string>
#include <vector>

namespace levelcheck {

// One difference position: table slot (1..8) and centre from the picture centre, x right, y up.
struct Position {
    int slot = 0;
    int x = 0;
    int y = 0;
};

struct LevelEntry {
    int level = 0;
    int picId = 0;
    std::vector<Position> positions;
};

// Strict reader of LevelPos.json: every record must be an object with integer "level", "pic_id" and all
// eight "posN_x"/"posN_y" keys; a pair with x of 1000 is empty.
class LevelTable {
public:
    // Throws std::runtime_error with the record number and key at fault.
    static std::vector<LevelEntry> parse(const std::string& json);
    static std::vector<LevelEntry> load(const std::string& path);
};

} // namespace levelcheck
