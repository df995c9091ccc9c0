/*
 * Creates level records and decides whether a touched point finds a given difference, using the
 * touch area stored at the same index as its position.
 */
#include "data/LevelLis.hpp"

namespace spotdiff::data {

stage::RefPtr<LevelLis> LevelLis::create() {
    return stage::makeInit<LevelLis>();
}

stage::RefPtr<LevelLis> LevelLis::create(int level, int picId, std::vector<stage::Vec2> positions) {
    auto record = create();
    if (record) {
        record->m_level = level;
        record->m_picId = picId;
        record->m_positions = std::move(positions);
    }
    return record;
}

rules::TouchArea LevelLis::areaOf(const stage::Vec2& q) const {
    for (std::size_t i = 0; i < m_positions.size() && i < m_areas.size(); ++i) {
        // The comparison is exact, so pass a position taken from this record; a recomputed one may
        // miss and get the default area.
        if (m_positions[i] == q) {
            return m_areas[i];
        }
    }
    return {};
}

bool LevelLis::touches(const stage::Vec2& l, const stage::Vec2& q) const {
    // The area is tested relative to its centre: l (110, 45) with q (100, 50) tests (10, -5).
    return areaOf(q).contains(l.x - q.x, l.y - q.y);
}

bool LevelLis::init() {
    return true;
}

} // namespace spotdiff::data
