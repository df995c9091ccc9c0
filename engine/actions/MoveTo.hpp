#pragma once

#include "engine/actions/Action.hpp"
#include "engine/base/Math.hpp"

namespace stage::actions {

// Moves the target from where it is at start to `position` over `duration` seconds.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(scene::Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_start;
    Vec2 m_end;
};

} // namespace stage::actions
