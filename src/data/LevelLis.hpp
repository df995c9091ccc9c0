#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "rules/TouchArea.hpp"

#include <vector>

namespace spotdiff::data {

// One level of the level table: its number, its picture pair and the centres of its differences.
// Shared between the table and every screen's copy of it.
class LevelLis : public stage::Ref {
public:
    // An empty record (level 0, picture 0, no positions); null if init() fails.
    static stage::RefPtr<LevelLis> create();
    // A record with the given fields; `positions` is copied into it.
    static stage::RefPtr<LevelLis> create(int level, int picId, std::vector<stage::Vec2> positions);

    ~LevelLis() override = default;
    // Does nothing; true.
    virtual bool init();

    // Level number as written in the table; levels are numbered from 1.
    int m_level = 0;
    // Picture id: selects the files "1-<id>.jpg" and "1-<id>a.jpg".
    int m_picId = 0;
    // Difference centres, 0 to 8, in table order: picture pixels from the picture centre, x right, y up.
    std::vector<stage::Vec2> m_positions;
    // The touch area of each position, by index; a position beyond the list has the default area.
    std::vector<rules::TouchArea> m_areas;

    // The touch area of the first position equal to `q`; the default area when there is none.
    rules::TouchArea areaOf(const stage::Vec2& q) const;
    // Whether the point `l` (picture pixels from the centre, y up) finds the position `q` of this level.
    bool touches(const stage::Vec2& l, const stage::Vec2& q) const;
};

} // namespace spotdiff::data
