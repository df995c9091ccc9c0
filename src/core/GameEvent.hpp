#pragma once

#include "core/EnumGameEvent.hpp"
#include "engine/events/EventListenerCustom.hpp"

#include <functional>

namespace spotdiff::core {

// Registers, removes and throws the game's custom events on the engine's dispatcher.
class GameEvent {
public:
    using Handler = std::function<void(stage::events::EventCustom*)>;

    // Adds a listener for the event's name at fixed priority 12 and returns it; null (and nothing
    // registered) for a value outside 0..9.
    static stage::RefPtr<stage::events::EventListenerCustom> regEvent(EnumGameEvent event, Handler handler);
    static void unregEvent(stage::events::EventListener* listener);
    // Dispatches synchronously: every listener has run when this returns. Nested throws are fine.
    // A value outside 0..9 does nothing.
    static void throwEvent(EnumGameEvent event, void* data);

    GameEvent() = delete;
};

} // namespace spotdiff::core
