#pragma once

#include "engine/base/Ref.hpp"
#include "engine/events/Event.hpp"

namespace stage::events {

// Base of the listeners the dispatcher calls. A listener is registered once, either with a fixed
// priority or with a node (scene-graph priority: the node drawn on top is called first, and only
// while the node is part of the running scene).
class EventListener : public Ref {
public:
    Event::Type getEventType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isRegistered() const { return m_registered; }
    scene::Node* getSceneGraphNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Event::Type type) : m_type(type) {}

private:
    friend class EventDispatcher;
    Event::Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_removed = false;
    scene::Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long m_order = 0;
};

} // namespace stage::events
