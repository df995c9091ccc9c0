#pragma once

#include "engine/actions/Action.hpp"

#include <vector>

namespace stage::actions {

// Runs its actions one after another; its duration is the sum of theirs. Each inner action ends
// exactly at its final value before the next starts, and instant actions fire the moment they are
// reached. If an inner closure stops the sequence, nothing after it runs.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    void startWithTarget(scene::Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_starts;
    std::size_t m_next = 0;
    bool m_currentStarted = false;
};

} // namespace stage::actions
