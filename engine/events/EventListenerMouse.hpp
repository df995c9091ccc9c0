#pragma once

#include "engine/events/EventListener.hpp"
#include "engine/events/EventMouse.hpp"

#include <functional>

namespace stage::events {

// Receives mouse-wheel turns; hosts without a mouse send none.
class EventListenerMouse : public EventListener {
public:
    static RefPtr<EventListenerMouse> create();

    std::function<void(EventMouse*)> onMouseScroll;

private:
    EventListenerMouse() : EventListener(Event::Type::Mouse) {}
};

} // namespace stage::events
