/*
 * Defines the text names of the game events and maps an event number to its name by table index,
 * with a range check that turns an unknown number into null.
 */
#include "core/EnumGameEvent.hpp"

namespace spotdiff::core {

const char* const s_event_game_start = "EVENT_GAME_START";
const char* const s_event_game_over = "EVENT_GAME_OVER";
const char* const s_event_game_pause = "EVENT_GAME_PAUSE";
const char* const s_event_game_resume = "EVENT_GAME_RESUME";
const char* const s_event_game_tool_change = "EVENT_GAME_TOOL_CHANGE";
const char* const s_event_game_back_home = "EVENT_GAME_BACK_HOME";
const char* const s_event_game_ready = "EVENT_GAME_READY";
const char* const s_event_game_update_vedio = "EVENT_GAME_UPDATE_VEDIO";
const char* const s_event_game_relive = "EVENT_GAME_RELIVE";
const char* const s_event_game_exitcancel = "EVENT_GAME_EXITCANCEL";

const char* gameEventName(int event) {
    // Entries must stand in the order of the enum values: index 4 has to be the tool change name.
    // A new event needs its enum value, the raised count and an entry here; an entry left out at
    // the end would be null, just like an unknown event.
    static const char* const names[kGameEventCount] = {
        s_event_game_start,       s_event_game_over,      s_event_game_pause, s_event_game_resume,
        s_event_game_tool_change, s_event_game_back_home, s_event_game_ready, s_event_game_update_vedio,
        s_event_game_relive,      s_event_game_exitcancel};
    return event >= 0 && event < kGameEventCount ? names[event] : nullptr;
}

} // namespace spotdiff::core
