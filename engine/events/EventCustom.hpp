#pragma once

#include "engine/events/Event.hpp"

#include <string>

namespace stage::events {

// A named event with an opaque, non-owned data pointer.
class EventCustom : public Event {
public:
    EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), m_name(std::move(name)), m_userData(userData) {}

    const std::string& getEventName() const { return m_name; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    void* m_userData;
};

} // namespace stage::events
