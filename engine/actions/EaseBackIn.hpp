#pragma once

#include "engine/actions/ActionEase.hpp"

namespace stage::actions {

// Pulls back slightly before moving to the end.
class EaseBackIn : public ActionEase {
public:
    static RefPtr<EaseBackIn> create(RefPtr<ActionInterval> inner);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

} // namespace stage::actions
