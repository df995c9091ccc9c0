/*
 * Maps each mode to one of three constant rule sets with static lifetime, so the returned
 * reference stays valid; a mode without its own case gets the defaults.
 */
#include "play/ModeRules.hpp"

namespace spotdiff::play {
namespace {

constexpr ModeRules kLevel{};
constexpr ModeRules kReview{.judges = false, .missSound = false};
constexpr ModeRules kRelay{.missSound = false, .growingStar = true, .findSeconds = 2, .missSeconds = -1};

} // namespace

const ModeRules& modeRules(core::GameMode mode) {
    switch (mode) {
    case core::GameMode::REVIEW:
        return kReview;
    case core::GameMode::RELAY:
        return kRelay;
    case core::GameMode::LEVEL:
    case core::GameMode::REPLAY:
        break;
    }
    return kLevel;
}

} // namespace spotdiff::play
