#pragma once

#include "engine/events/EventListener.hpp"
#include "engine/events/Touch.hpp"

#include <functional>

namespace stage::events {

// Receives touches one at a time. A listener whose onTouchBegan returns true claims the touch and
// gets its moved, ended and cancelled phases; a claiming listener that swallows stops the touch from
// reaching listeners after it. Not swallowing by default.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}
    bool m_swallow = false;
};

} // namespace stage::events
