/*
 * Registers event listeners and calls them synchronously, in priority order, for keys, wheel
 * turns, custom events and touches. Non-touch events walk a sorted snapshot of the matching
 * listeners. Touches take their own path: listeners that accept the Began phase are recorded as
 * claims, and only those get the later phases. Callbacks may add or remove listeners or dispatch
 * again, so a removed listener is only flagged while a dispatch runs, and the list is trimmed once
 * the outermost one ends.
 */
#include "engine/events/EventDispatcher.hpp"

#include "engine/events/EventTouch.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <unordered_map>

namespace stage::events {
namespace {

// Drawing order of every node below `node`: children with z < 0, the node, then the others.
void numberNodes(const scene::Node* node, std::unordered_map<const scene::Node*, int>& order, int& next) {
    // Relies on the children being sorted by local z, since the first loop stops at the first
    // child that is not negative. With children A (z -1) and B (z 0) under P, A gets 0, P gets 1
    // and B gets 2; a higher number is drawn later, so on top.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberNodes(children[i].get(), order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberNodes(children[i].get(), order, next);
    }
}

// The walk starts at `node` itself, so a node counts as its own ancestor.
bool isAncestor(const scene::Node* ancestor, const scene::Node* node) {
    for (const scene::Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// Counts nested dispatches for purge(). Being scope-bound, it lowers the depth again even when a
// callback throws.
class DispatchGuard {
public:
    explicit DispatchGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DispatchGuard() { --m_depth; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

private:
    int& m_depth;
};

} // namespace

// Callers have already checked that the listener is non-null and not registered. The growing
// m_order value is what keeps equal priorities in registration order.
void EventDispatcher::add(RefPtr<EventListener> listener) {
    listener->m_registered = true;
    listener->m_removed = false;
    listener->m_order = m_nextOrder++;
    m_listeners.push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener,
                                                             scene::Node* node) {
    if (!listener || !node || listener->m_registered) {
        return;
    }
    // A plain, non-owning pointer that ordered() dereferences, so the listener has to be removed
    // before the node is destroyed.
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    add(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int priority) {
    if (!listener || listener->m_registered) {
        return;
    }
    // ordered() picks the band by m_node first, so a node left from an earlier registration would
    // override the fixed priority.
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority == 0 ? 1 : priority;
    add(std::move(listener));
}

RefPtr<EventListenerCustom>
EventDispatcher::addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> callback) {
    RefPtr<EventListenerCustom> l = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) {
        return;
    }
    // The flag matters even after the list entry is gone: a dispatch in progress may still hold
    // this listener in its snapshot and checks m_removed before calling it.
    listener->m_removed = true;
    listener->m_registered = false;
    // Dropping the claims ends delivery of touches that are already down; the claims also own
    // references that would otherwise keep the listener alive.
    for (auto& [id, claims] : m_claims) {
        std::erase_if(claims, [&](const auto& l) { return l.get() == listener; });
    }
    purge();
}

void EventDispatcher::removeEventListenersForTarget(const scene::Node* node, bool recursive) {
    for (auto& l : m_listeners) {
        if (l->m_removed || !l->m_node) {
            continue;
        }
        if (l->m_node == node || (recursive && isAncestor(node, l->m_node))) {
            l->m_removed = true;
            l->m_registered = false;
        }
    }
    for (auto& [id, claims] : m_claims) {
        std::erase_if(claims, [](const auto& l) { return l->m_removed; });
    }
    purge();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto& l : m_listeners) {
        // The type test must come first, as it is what makes the cast valid. Claims need no pass
        // here because they hold touch listeners only.
        if (l->m_type == Event::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == name) {
            l->m_removed = true;
            l->m_registered = false;
        }
    }
    purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : m_listeners) {
        l->m_removed = true;
        l->m_registered = false;
    }
    // The touches themselves stay in m_touches, so their later phases still run but find no
    // claimer.
    m_claims.clear();
    purge();
}

std::size_t EventDispatcher::getListenerCount() const {
    // Flagged entries stay in the list until the outermost dispatch ends, so the size of
    // m_listeners could be too high.
    return static_cast<std::size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(), [](const auto& l) { return !l->m_removed; }));
}

void EventDispatcher::purge() {
    // In a nested dispatch the depth is still 1 when the inner one purges, so this returns and the
    // outer dispatch erases the entries at its end.
    if (m_dispatching > 0) {
        return;
    }
    std::erase_if(m_listeners, [](const auto& l) { return l->m_removed; });
}

// Returns owning handles, so listeners outlive their removal during the loop, and ones added
// meanwhile are absent. For fixed priorities 5, -2 and 1 and nodes numbered 3 and 7, the result is
// -2, node 7, node 3, 1, 5. `customName` may be set only with the Custom type, because the name
// test casts on that basis.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(Event::Type type,
                                                            const std::string* customName) const {
    std::vector<RefPtr<EventListener>> fixedLow, graph, fixedHigh;
    for (const auto& l : m_listeners) {
        if (l->m_removed || l->m_type != type) {
            continue;
        }
        if (customName && static_cast<const EventListenerCustom*>(l.get())->getEventName() != *customName) {
            continue;
        }
        if (l->m_node) {
            graph.push_back(l);
        } else if (l->m_fixedPriority < 0) {
            fixedLow.push_back(l);
        } else {
            fixedHigh.push_back(l);
        }
    }
    // std::sort is not stable, so ties need the explicit m_order comparison.
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->m_fixedPriority != b->m_fixedPriority ? a->m_fixedPriority < b->m_fixedPriority
                                                        : a->m_order < b->m_order;
    };
    std::sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::sort(fixedHigh.begin(), fixedHigh.end(), byPriority);
    // Numbering walks the whole running scene, so it is skipped when no scene-graph listener
    // matches. Without a running scene the map stays empty and the filter below drops all of them.
    if (!graph.empty()) {
        std::unordered_map<const scene::Node*, int> order;
        int next = 0;
        if (const scene::Node* root = scene::Director::getInstance().getRunningScene()) {
            numberNodes(root, order, next);
        }
        // Nodes outside the running scene are not called at all.
        std::erase_if(graph,
                      [&](const auto& l) { return !l->m_node->isRunning() || !order.count(l->m_node); });
        std::sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
            const int oa = order[a->m_node], ob = order[b->m_node];
            return oa != ob ? oa > ob : a->m_order < b->m_order;
        });
    }
    std::vector<RefPtr<EventListener>> all;
    all.reserve(fixedLow.size() + graph.size() + fixedHigh.size());
    all.insert(all.end(), fixedLow.begin(), fixedLow.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), fixedHigh.begin(), fixedHigh.end());
    return all;
}

void EventDispatcher::dispatchEvent(Event& event) {
    {
        // The inner scope ends the guard before purge(), which would otherwise see a depth above
        // zero and erase nothing.
        DispatchGuard guard(m_dispatching);
        deliver(event);
    }
    purge();
}

void EventDispatcher::deliver(Event& event) {
    const std::string* name = nullptr;
    if (event.getType() == Event::Type::Custom) {
        name = &static_cast<EventCustom&>(event).getEventName();
    }
    for (const auto& l : ordered(event.getType(), name)) {
        // Checked again for each listener, since an earlier callback in this loop may have removed
        // or disabled it.
        if (l->m_removed || !l->m_enabled) {
            continue;
        }
        event.m_currentTarget = l->m_node;
        switch (event.getType()) {
        case Event::Type::Custom:
            static_cast<EventListenerCustom*>(l.get())->invoke(static_cast<EventCustom*>(&event));
            break;
        case Event::Type::Keyboard: {
            auto* kl = static_cast<EventListenerKeyboard*>(l.get());
            auto& ke = static_cast<EventKeyboard&>(event);
            // Takes a copy, so a callback may reassign its own member while it runs.
            auto cb = ke.isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
            if (cb) {
                cb(ke.getKeyCode(), &event);
            }
            break;
        }
        case Event::Type::Mouse: {
            auto* ml = static_cast<EventListenerMouse*>(l.get());
            if (ml->onMouseScroll) {
                auto cb = ml->onMouseScroll;
                cb(static_cast<EventMouse*>(&event));
            }
            break;
        }
        case Event::Type::Touch:
            // Touches go through the claim logic of dispatchTouch.
            break;
        }
        if (event.isStopped()) {
            break;
        }
    }
    event.m_currentTarget = nullptr;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // The event lives on the stack for this call only, so listeners must not keep a pointer to it.
    EventCustom event(name, userData);
    dispatchEvent(event);
}

void EventDispatcher::mouseScrolled(Vec2 location, float amount) {
    EventMouse event(location, amount);
    dispatchEvent(event);
}

void EventDispatcher::keyPressed(KeyCode key) {
    EventKeyboard event(key, true);
    dispatchEvent(event);
}

void EventDispatcher::keyReleased(KeyCode key) {
    EventKeyboard event(key, false);
    dispatchEvent(event);
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    // A new touch with the id of an unfinished one cancels the old one first.
    if (m_touches.count(id)) {
        touchCancelled(id);
    }
    m_touches[id] = RefPtr<Touch>(new Touch(id, location));
    dispatchTouch(EventTouch::Phase::Began, id);
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        return;
    }
    // Moved before dispatch so that listeners see the new location and the step: from x 10 to x
    // 14, getDelta() has x 4. Ids that are not down were ignored above.
    it->second->moveTo(location);
    dispatchTouch(EventTouch::Phase::Moved, id);
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) {
        return;
    }
    it->second->moveTo(location);
    dispatchTouch(EventTouch::Phase::Ended, id);
}

void EventDispatcher::touchCancelled(int id) {
    if (!m_touches.count(id)) {
        return;
    }
    dispatchTouch(EventTouch::Phase::Cancelled, id);
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int id) {
    // Holds the touch for the whole call, even if a nested call erases its map entry.
    RefPtr<Touch> touch = m_touches[id];
    EventTouch event(phase, touch.get());
    {
        DispatchGuard guard(m_dispatching);
        if (phase == EventTouch::Phase::Began) {
            m_claims[id].clear();
            // A single-touch listener is busy while a touch it or another single-touch listener
            // claimed is down, so a second finger never presses a button; a finger resting on what
            // only multi-touch listeners claimed leaves buttons free.
            bool singleBusy = false;
            for (const auto& [other, claims] : m_claims) {
                for (const auto& tl : claims) {
                    singleBusy = singleBusy || (other != id && !tl->m_removed && !tl->isMultiTouch());
                }
            }
            for (const auto& l : ordered(Event::Type::Touch, nullptr)) {
                auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
                // A listener without onTouchBegan cannot claim, so its other touch callbacks are
                // not reached either.
                if (l->m_removed || !l->m_enabled || !tl->onTouchBegan) {
                    continue;
                }
                if (!tl->isMultiTouch() && singleBusy) {
                    continue;
                }
                event.m_currentTarget = l->m_node;
                if (tl->onTouchBegan(touch.get(), &event)) {
                    // A listener that removed itself in its callback gets no claim, but if it
                    // swallows, the touch still stops here.
                    if (!l->m_removed) {
                        m_claims[id].push_back(RefPtr<EventListenerTouchOneByOne>(tl));
                    }
                    if (tl->isSwallowTouches()) {
                        break;
                    }
                }
                if (event.isStopped()) {
                    break;
                }
            }
        } else {
            // Iterates a copy because a callback may remove listeners, which erases from m_claims.
            const auto claims = m_claims[id];
            for (const auto& tl : claims) {
                if (tl->m_removed || !tl->m_enabled) {
                    continue;
                }
                event.m_currentTarget = tl->getSceneGraphNode();
                auto& cb = phase == EventTouch::Phase::Moved   ? tl->onTouchMoved
                           : phase == EventTouch::Phase::Ended ? tl->onTouchEnded
                                                               : tl->onTouchCancelled;
                if (cb) {
                    auto fn = cb;
                    fn(touch.get(), &event);
                }
                // Stopping a Moved event skips the remaining claimers for that phase only; they
                // keep their claims.
                if (tl->isSwallowTouches() || event.isStopped()) {
                    break;
                }
            }
        }
    }
    // Forgotten only after the callbacks, which still need the claims.
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        m_claims.erase(id);
        m_touches.erase(id);
    }
    purge();
}

} // namespace stage::events
