#pragma once

#include "engine/actions/ActionEase.hpp"

namespace stage::actions {

// Overshoots the end slightly, then settles.
class EaseBackOut : public ActionEase {
public:
    static RefPtr<EaseBackOut> create(RefPtr<ActionInterval> inner);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

} // namespace stage::actions
