#pragma once

#include "FuzzSupport.hpp"
#include "data/LevelData.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spotdiff::fuzzing {

struct LevelRecord {
    int level;
    int picId;
    std::vector<stage::Vec2> positions;
};

inline std::vector<LevelRecord> takeLevelTable(data::LevelData& table) {
    std::vector<LevelRecord> out;
    for (const auto& record : table.getLevelData()) {
        out.push_back({record->m_level, record->m_picId, record->m_positions});
    }
    table.clear();
    return out;
}

// The 32-bit integer a position came from (2^31 comes from INT32_MAX, which rounds up to it as a float).
inline long long asInt32(float v) {
    return std::clamp<long long>(std::llround(v), INT32_MIN, INT32_MAX);
}

// The table text of `records`, filled slots first and the rest marked empty.
inline std::string writeLevelTable(const std::vector<LevelRecord>& records) {
    std::string text = "[";
    for (const LevelRecord& record : records) {
        text += text.size() > 1 ? ",{" : "{";
        text += "\"level\":" + std::to_string(record.level) + ",\"pic_id\":" + std::to_string(record.picId);
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const std::string key = ",\"pos" + std::to_string(slot + 1);
            const bool filled = slot < record.positions.size();
            const long long x = filled ? asInt32(record.positions[slot].x) : 1000;
            const long long y = filled ? asInt32(record.positions[slot].y) : 1000;
            text += key + "_x\":" + std::to_string(x) + key + "_y\":" + std::to_string(y);
        }
        text += "}";
    }
    return text + "]";
}

} // namespace spotdiff::fuzzing

// Parses arbitrary text as the level table. Whatever the text, the table holds only records a good
// file could have produced (at most eight whole-number positions, none with the empty marker x of
// 1000), and writing those records back out and parsing them again gives the same records.
inline int fuzzLevelTable(const std::uint8_t* data, std::size_t size) {
    using namespace spotdiff::fuzzing;
    spotdiff::data::LevelData levels;
    spotdiff::data::LevelData* table = &levels;
    const std::size_t added = table->parseJsonString(asText(data, size));
    require(added == table->getLevelData().size(), "parse reports the records it appended");
    const std::vector<LevelRecord> records = takeLevelTable(levels);
    for (const LevelRecord& record : records) {
        require(record.positions.size() <= 8, "a record has at most eight positions");
        for (const stage::Vec2& p : record.positions) {
            require(p.x != 1000.f, "a pair with x 1000 adds no position");
            require(std::trunc(p.x) == p.x && std::trunc(p.y) == p.y, "positions are whole numbers");
            require(std::fabs(p.x) <= 2147483648.f && std::fabs(p.y) <= 2147483648.f,
                    "positions come from 32-bit integers");
        }
    }

    table->parseJsonString(writeLevelTable(records));
    const std::vector<LevelRecord> again = takeLevelTable(levels);
    require(again.size() == records.size(), "rewritten records parse back one for one");
    for (std::size_t i = 0; i < records.size(); ++i) {
        require(again[i].level == records[i].level && again[i].picId == records[i].picId,
                "rewritten records keep level and picture");
        require(again[i].positions == records[i].positions, "rewritten records keep their positions");
    }
    return 0;
}
