#pragma once

#include "engine/actions/Action.hpp"

namespace stage::actions {

// Restarts its inner action every time it completes, until stopped.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<ActionInterval> inner);
    void startWithTarget(scene::Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    RefPtr<ActionInterval> m_inner;
};

} // namespace stage::actions
