#pragma once

#include "engine/actions/Action.hpp"

namespace stage::actions {

// Does nothing for `duration` seconds; used inside sequences.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
};

} // namespace stage::actions
