#pragma once

#include "engine/actions/Action.hpp"

#include <functional>

namespace stage::actions {

// Calls a closure once. The closure may stop actions, remove the target or start new actions.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> m_fn;
};

} // namespace stage::actions
