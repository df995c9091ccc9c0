/*
 * Creates the listener objects as owning handles, which raise the initial reference count of 0 to
 * 1, and runs the callback of custom listeners.
 */
#include "engine/events/EventListenerCustom.hpp"
#include "engine/events/EventListenerKeyboard.hpp"
#include "engine/events/EventListenerMouse.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"

namespace stage::events {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

RefPtr<EventListenerMouse> EventListenerMouse::create() {
    return RefPtr<EventListenerMouse>(new EventListenerMouse());
}

RefPtr<EventListenerCustom> EventListenerCustom::create(std::string eventName,
                                                        std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> l(new EventListenerCustom());
    l->m_eventName = std::move(eventName);
    l->m_callback = std::move(callback);
    return l;
}

void EventListenerCustom::invoke(EventCustom* event) const {
    // An empty std::function throws when called, so it is skipped. The call goes through a copy,
    // which keeps the running function and its captures alive even if m_callback changes
    // meanwhile.
    if (m_callback) {
        auto cb = m_callback;
        cb(event);
    }
}

} // namespace stage::events
