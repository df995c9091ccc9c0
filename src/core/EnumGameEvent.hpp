#pragma once

namespace spotdiff::core {

// The game's custom events. The values and names are fixed; other code stores them by number.
enum EnumGameEvent {
    EVENT_GAME_START = 0,
    EVENT_GAME_OVER = 1,
    EVENT_GAME_PAUSE = 2,
    EVENT_GAME_RESUME = 3,
    EVENT_GAME_TOOL_CHANGE = 4,
    EVENT_GAME_BACK_HOME = 5,
    EVENT_GAME_READY = 6,
    EVENT_GAME_UPDATE_VEDIO = 7,
    EVENT_GAME_RELIVE = 8,
    EVENT_GAME_EXITCANCEL = 9,
};

inline constexpr int kGameEventCount = 10;

extern const char* const s_event_game_start;
extern const char* const s_event_game_over;
extern const char* const s_event_game_pause;
extern const char* const s_event_game_resume;
extern const char* const s_event_game_tool_change;
extern const char* const s_event_game_back_home;
extern const char* const s_event_game_ready;
extern const char* const s_event_game_update_vedio;
extern const char* const s_event_game_relive;
extern const char* const s_event_game_exitcancel;

// The event name of `event`, or null for a value outside 0..9.
const char* gameEventName(int event);

} // namespace spotdiff::core
