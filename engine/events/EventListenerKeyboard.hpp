/*
 * A keyboard listener made of two public callbacks, one for presses and one for releases, which
 * the caller assigns after create returns.
 */
#pragma once

#include "engine/events/EventKeyboard.hpp"
#include "engine/events/EventListener.hpp"

#include <functional>

namespace stage::events {

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}
};

} // namespace stage::events
