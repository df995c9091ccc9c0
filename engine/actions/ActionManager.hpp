#pragma once

#include "engine/actions/Action.hpp"

#include <vector>

namespace stage::actions {

// Steps every running action once per frame. Running actions keep their target alive. Actions
// added during an update start stepping on the next one; actions removed during an update are
// not stepped again.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(RefPtr<Action> action, scene::Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const scene::Node* target);
    void removeAllActionsFromTarget(const scene::Node* target);
    void removeAllActions();
    std::size_t getNumberOfRunningActionsInTarget(const scene::Node* target) const;

    void pauseTarget(const scene::Node* target);
    void resumeTarget(const scene::Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<scene::Node> target;
        bool paused = false;
        bool removed = false;
    };
    void purge();

    std::vector<Entry> m_entries;
    int m_updating = 0;
};

} // namespace stage::actions
