#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/events/EventKeyboard.hpp"
#include "engine/events/EventListenerCustom.hpp"
#include "engine/events/EventListenerKeyboard.hpp"
#include "engine/events/EventListenerMouse.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/events/EventTouch.hpp"
#include "engine/events/Touch.hpp"

#include <map>
#include <string>
#include <vector>

namespace stage::scene {
class Node;
}

namespace stage::events {

// Delivers touches, keys and custom events to listeners, synchronously.
//
// Order: fixed priorities below 0 (ascending), then scene-graph listeners (the node drawn on top
// first), then fixed priorities above 0 (ascending); equal priorities in registration order.
// Dispatch is re-entrant: a listener may dispatch another event, which is delivered at once, nested.
// Listeners added while dispatching are first called by the next dispatch; listeners removed while
// dispatching are not called again.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is called only while `node` is part of the running scene.
    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, scene::Node* node);
    // `priority` must not be 0 (0 is the scene-graph band); 0 is treated as 1.
    void addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int priority);
    // A custom-event listener at fixed priority 1.
    RefPtr<EventListenerCustom> addCustomEventListener(const std::string& name,
                                                       std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    // Removes the scene-graph listeners of `node` (and of its descendants when `recursive`).
    void removeEventListenersForTarget(const scene::Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();

    void dispatchEvent(Event& event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Touch input from the host, in design points (origin bottom-left).
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    // A mouse-wheel turn at `location` (design points); `amount` in notches, positive up.
    void mouseScrolled(Vec2 location, float amount);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    bool isDispatching() const { return m_dispatching > 0; }
    // Registered listeners that have not been removed.
    std::size_t getListenerCount() const;

private:
    void add(RefPtr<EventListener> listener);
    std::vector<RefPtr<EventListener>> ordered(Event::Type type, const std::string* customName) const;
    void deliver(Event& event);
    void dispatchTouch(EventTouch::Phase phase, int id);
    void purge();

    std::vector<RefPtr<EventListener>> m_listeners;
    std::map<int, RefPtr<Touch>> m_touches;
    std::map<int, std::vector<RefPtr<EventListenerTouchOneByOne>>> m_claims;
    unsigned long m_nextOrder = 1;
    int m_dispatching = 0;
};

} // namespace stage::events
