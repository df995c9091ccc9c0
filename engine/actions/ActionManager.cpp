/*
 * Holds the running actions in one list and steps them in the order they were added. Removal has
 * two phases: an entry is flagged and its action stopped at once, but purge erases it only when no
 * update is running. Callbacks can therefore add or remove actions in mid-update without shifting
 * the indices the loop relies on.
 */
#include "engine/actions/ActionManager.hpp"

#include "engine/scene/Node.hpp"

#include <algorithm>

namespace stage::actions {

void ActionManager::addAction(RefPtr<Action> action, scene::Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Entry e;
    e.action = std::move(action);
    e.target = target;
    e.paused = paused;
    e.action->startWithTarget(target);
    m_entries.push_back(std::move(e));
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : m_entries) {
        if (e.action.get() == action && !e.removed) {
            // The flag is set before stop, so a nested removal skips this entry.
            e.removed = true;
            e.action->stop();
        }
    }
    purge();
}

void ActionManager::removeActionByTag(int tag, const scene::Node* target) {
    for (Entry& e : m_entries) {
        if (!e.removed && e.target.get() == target && e.action->getTag() == tag) {
            e.removed = true;
            e.action->stop();
            // Only the earliest added match goes; others with the same tag keep running.
            break;
        }
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(const scene::Node* target) {
    for (Entry& e : m_entries) {
        if (!e.removed && e.target.get() == target) {
            e.removed = true;
            e.action->stop();
        }
    }
    purge();
}

void ActionManager::removeAllActions() {
    for (Entry& e : m_entries) {
        if (!e.removed) {
            e.removed = true;
            e.action->stop();
        }
    }
    purge();
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const scene::Node* target) const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return !e.removed && e.target.get() == target;
    }));
}

void ActionManager::pauseTarget(const scene::Node* target) {
    for (Entry& e : m_entries) {
        if (e.target.get() == target) {
            e.paused = true;
        }
    }
}

void ActionManager::resumeTarget(const scene::Node* target) {
    for (Entry& e : m_entries) {
        if (e.target.get() == target) {
            e.paused = false;
        }
    }
}

void ActionManager::purge() {
    if (m_updating > 0) {
        return;
    }
    // Move the doomed entries out first: releasing a target may destroy it, and its destructor
    // calls back into this manager.
    std::vector<Entry> doomed;
    for (Entry& e : m_entries) {
        if (e.removed) {
            doomed.push_back(std::move(e));
        }
    }
    // Moving an Entry merely copies its flags, so the moved-out ones still read as removed here.
    std::erase_if(m_entries, [](const Entry& e) { return e.removed || !e.action; });
    doomed.clear();
}

void ActionManager::update(float dt) {
    // A counter, not a flag, so a nested update cannot purge under the outer loop.
    ++m_updating;
    // The count is fixed here, which leaves entries appended by callbacks for the next update.
    // Entries are reached by index because an append may reallocate the vector.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || m_entries[i].paused) {
            continue;
        }
        RefPtr<Action> action = m_entries[i].action;
        action->step(dt);
        // The step may have run callbacks that stopped this action or appended entries.
        if (!m_entries[i].removed && (action->isStopped() || action->isDone())) {
            m_entries[i].removed = true;
            if (!action->isStopped()) {
                action->stop();
            }
        }
    }
    --m_updating;
    // Has to follow the decrement, or purge would return without erasing.
    purge();
}

} // namespace stage::actions
