#pragma once

#include "engine/actions/Action.hpp"

namespace stage::actions {

// Removes the target from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    void update(float t) override;
};

} // namespace stage::actions
