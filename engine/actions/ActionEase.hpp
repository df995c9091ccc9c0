#pragma once

#include "engine/actions/Action.hpp"

namespace stage::actions {

// Runs an inner interval action with its progress reshaped by ease(t); ease(0) = 0, ease(1) = 1.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(scene::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    explicit ActionEase(RefPtr<ActionInterval> inner);
    virtual float ease(float t) const = 0;

private:
    RefPtr<ActionInterval> m_inner;
};

} // namespace stage::actions
