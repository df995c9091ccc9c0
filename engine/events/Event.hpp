#pragma once

namespace stage::scene {
class Node;
}

namespace stage::events {

// Base of every dispatched event.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom, Mouse };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    Type getType() const { return m_type; }
    // Stops delivery to the listeners after the current one.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the scene-graph listener being called; null for fixed-priority listeners.
    scene::Node* getCurrentTarget() const { return m_currentTarget; }

private:
    friend class EventDispatcher;
    Type m_type;
    bool m_stopped = false;
    scene::Node* m_currentTarget = nullptr;
};

} // namespace stage::events
