/*
 * Holds a callback under an event name; create sets both, and invoke runs the callback with the
 * event it is given.
 */
#pragma once

#include "engine/events/EventCustom.hpp"
#include "engine/events/EventListener.hpp"

#include <functional>
#include <string>

namespace stage::events {

// Called for every custom event of its name.
class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(std::string eventName,
                                              std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return m_eventName; }
    void invoke(EventCustom* event) const;

private:
    // Private, so outside code gets its instances from create, already held by a RefPtr.
    EventListenerCustom() : EventListener(Event::Type::Custom) {}
    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

} // namespace stage::events
