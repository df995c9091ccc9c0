#pragma once

#include "engine/actions/Action.hpp"

#include <vector>

namespace stage::actions {

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    void startWithTarget(scene::Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

} // namespace stage::actions
