/*
 * Keeps the level and tool counts in memory and writes each through to UserData in its setter, so
 * every change has to go through the setters to keep both in step. Only the two change functions
 * also throw the tool event.
 */
#include "data/GameData.hpp"

#include "core/GameEvent.hpp"
#include "core/ServiceSlot.hpp"
#include "data/UserData.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace spotdiff::data {

namespace {

// Sum in 64 bits, clamped: a count pushed past the 32-bit range stays at its end instead of overflowing.
int saturatingAdd(int a, int b) {
    // Widening one operand makes the whole sum 64-bit: 2147483647 + 1 is computed exactly, then
    // clamped back to 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

GameData* GameData::getInstance() {
    return &core::ServiceSlot<GameData>::get("GameData::getInstance()");
}

GameData::GameData() {
    init();
}

bool GameData::init() {
    setToolTime(UserData::getToolTime());
    setToolTip(UserData::getToolTip());
    // A stored level above 60 is also replaced in the store here, by 1.
    setLevel(UserData::getLevel());
    return true;
}

void GameData::setLevel(int level) {
    m_level = level > kLastLevel ? 1 : level;
    // Stores the wrapped member, not the argument: 60 stays 60, 61 is stored as 1.
    UserData::setLevel(m_level);
}

void GameData::setToolTime(int n) {
    m_toolTime = n;
    UserData::setToolTime(n);
}

void GameData::setToolTip(int n) {
    m_toolTip = n;
    UserData::setToolTip(n);
}

void GameData::toolTimeChange(int delta) {
    // Stored before the event, so a listener that reads the count gets the new one.
    setToolTime(saturatingAdd(m_toolTime, delta));
    core::GameEvent::throwEvent(core::EVENT_GAME_TOOL_CHANGE, nullptr);
}

void GameData::toolTipChange(int delta) {
    setToolTip(saturatingAdd(m_toolTip, delta));
    core::GameEvent::throwEvent(core::EVENT_GAME_TOOL_CHANGE, nullptr);
}

} // namespace spotdiff::data
