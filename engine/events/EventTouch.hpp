/*
 * Carries one phase of a touch with a plain pointer to it, so the Touch must outlive the event
 * that refers to it.
 */
#pragma once

#include "engine/events/Event.hpp"
#include "engine/events/Touch.hpp"

namespace stage::events {

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), m_phase(phase), m_touch(touch) {}

    Phase getPhase() const { return m_phase; }
    Touch* getTouch() const { return m_touch; }

private:
    Phase m_phase;
    Touch* m_touch;
};

} // namespace stage::events
