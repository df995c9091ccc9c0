/*
 * Turns the level table's JSON text into shared LevelLis records: rules::LevelTable parses it, and
 * each level it returns becomes one record appended to m_levels. Errors and faults are only
 * logged, and the levels that did parse are still added. Parsing appends and never replaces, so a
 * second call without clear() adds the records again.
 */
#include "data/LevelData.hpp"

#include "core/ServiceSlot.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"

#include "rules/LevelTable.hpp"

#include <string>

namespace spotdiff::data {

LevelData* LevelData::getInstance() {
    return &core::ServiceSlot<LevelData>::get("LevelData::getInstance()");
}

bool LevelData::init() {
    return true;
}

std::size_t LevelData::parseJsonFile() {
    return parseJsonString(stage::io::FileUtils::getInstance().getStringFromFile(kFileName));
}

std::size_t LevelData::parseJsonString(std::string_view json) {
    const auto table = rules::LevelTable::parse(json, rules::LevelTable::Mode::Lenient);
    if (!table.parseError.empty()) {
        stage::log("GetParseError %s\n", table.parseError.c_str());
    }
    for (const std::string& fault : table.faults) {
        stage::log("LevelData: %s", fault.c_str());
    }
    std::size_t added = 0;
    for (const rules::Level& level : table.levels) {
        std::vector<stage::Vec2> positions;
        std::vector<rules::TouchArea> areas;
        // Both lists grow together, so index i means the same difference in each; LevelLis::areaOf
        // relies on that.
        for (const rules::Position& p : level.positions) {
            positions.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
            areas.push_back(p.area);
        }
        // A level whose record can't be created is left out and not counted.
        if (auto record = LevelLis::create(level.level, level.picId, std::move(positions))) {
            record->m_areas = std::move(areas);
            m_levels.push_back(std::move(record));
            ++added;
        }
    }
    return added;
}

} // namespace spotdiff::data
