#pragma once

#include "engine/events/EventListener.hpp"
#include "engine/events/Touch.hpp"

#include <functional>

namespace stage::events {

// Receives touches one at a time. A listener whose onTouchBegan returns true claims the touch and
// gets its moved, ended and cancelled phases; a claiming listener that swallows stops the touch from
// reaching listeners after it. Not swallowing by default.
//
// A single-touch listener (the default) sees one touch at a time: a touch that begins while a touch
// claimed by a single-touch listener is down is not offered to it, so a second finger never presses a
// button, while a finger resting where only multi-touch listeners claimed it does not keep buttons
// from working. A multi-touch listener is offered every touch, each with its own id.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    void setMultiTouch(bool multi) { m_multiTouch = multi; }
    bool isMultiTouch() const { return m_multiTouch; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}
    bool m_swallow = false;
    bool m_multiTouch = false;
};

} // namespace stage::events
