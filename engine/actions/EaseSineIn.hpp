#pragma once

#include "engine/actions/ActionEase.hpp"

namespace stage::actions {

// Starts slowly and speeds up (quarter sine).
class EaseSineIn : public ActionEase {
public:
    static RefPtr<EaseSineIn> create(RefPtr<ActionInterval> inner);

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

} // namespace stage::actions
