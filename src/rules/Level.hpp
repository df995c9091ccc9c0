#pragma once

#include "rules/Position.hpp"

#include <vector>

namespace spotdiff::rules {

// One record of a level table: the level number, its picture id and its differences in slot order.
struct Level {
    int level = 0;
    int picId = 0;
    std::vector<Position> positions;
};

} // namespace spotdiff::rules
