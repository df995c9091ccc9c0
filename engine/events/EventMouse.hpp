#pragma once

#include "engine/base/Math.hpp"
#include "engine/events/Event.hpp"

namespace stage::events {

// A turn of the mouse wheel: `amount` notches, positive away from the player (up), at the pointer's
// location in design points.
class EventMouse : public Event {
public:
    EventMouse(Vec2 location, float amount) : Event(Type::Mouse), m_location(location), m_amount(amount) {}

    Vec2 getLocation() const { return m_location; }
    float getScrollAmount() const { return m_amount; }

private:
    Vec2 m_location;
    float m_amount;
};

} // namespace stage::events
