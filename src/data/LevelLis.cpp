/*
 * Builds level records in two steps: the three-argument create() fills the empty record's fields
 * only when it is non-null, so a failed init() reaches the caller as null.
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

bool LevelLis::init() {
    return true;
}

} // namespace spotdiff::data
