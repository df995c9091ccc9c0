#pragma once

#include "core/GameMode.hpp"

namespace spotdiff::play {

// What differs between the modes that judge touches on the picture pair. Everything else about a
// touch (where it lands, find / repeat / miss, the marks, the cross, the burst) is the same.
struct ModeRules {
    // Touches on the pictures are judged at all; a mode that only shows a solved level does not.
    bool judges = true;
    // A miss plays the wrong sound from the board; the relay plays it with its time change instead.
    bool missSound = true;
    // A miss leaves a brief cross where the touch landed.
    bool missCross = true;
    // The find's star grows at the burst and vanishes there; otherwise the controller flies it away.
    bool growingStar = false;
    // Seconds a find gives and a miss takes (the relay's clock); 0 where there is no clock.
    int findSeconds = 0;
    int missSeconds = 0;
};

// The rules of `mode`; REPLAY plays by the rules of LEVEL.
const ModeRules& modeRules(core::GameMode mode);

} // namespace spotdiff::play
