/*
 * Translates event numbers into names and passes them to the director's event dispatcher.
 * Registering and throwing use the same name lookup, which is what makes a thrown event reach its
 * listeners.
 */
#include "core/GameEvent.hpp"

#include "engine/scene/Director.hpp"

namespace spotdiff::core {

using stage::scene::Director;

stage::RefPtr<stage::events::EventListenerCustom> GameEvent::regEvent(EnumGameEvent event, Handler handler) {
    const char* name = gameEventName(static_cast<int>(event));
    if (!name) {
        return nullptr;
    }
    auto listener = stage::events::EventListenerCustom::create(name, std::move(handler));
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 12);
    return listener;
}

void GameEvent::unregEvent(stage::events::EventListener* listener) {
    // Null is accepted, so the empty result of a refused registration can be handed back here.
    if (listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(listener);
    }
}

void GameEvent::throwEvent(EnumGameEvent event, void* data) {
    if (const char* name = gameEventName(static_cast<int>(event))) {
        // The data pointer is passed on untouched; it needs to stay valid only until this call
        // returns.
        Director::getInstance().getEventDispatcher().dispatchCustomEvent(name, data);
    }
}

} // namespace spotdiff::core
