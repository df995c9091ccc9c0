#pragma once

#include "engine/events/Event.hpp"

namespace stage::events {

// Keys the game can see. Hosts map the platform back key, Escape and Backspace to Back.
enum class KeyCode { Unknown, Back, Enter, Space, Left, Right, Up, Down };

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}

    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

} // namespace stage::events
