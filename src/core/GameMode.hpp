#pragma once

namespace spotdiff::core {

// How a level is played. The integer values are fixed.
enum class GameMode : int {
    LEVEL = 0,
    REVIEW = 1,
    REPLAY = 2,
    RELAY = 3,
};

} // namespace spotdiff::core
