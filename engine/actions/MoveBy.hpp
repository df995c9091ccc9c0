#pragma once

#include "engine/actions/MoveTo.hpp"

namespace stage::actions {

// Moves the target by `delta` from where it is at start, over `duration` seconds.
class MoveBy : public MoveTo {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(scene::Node* target) override;

private:
    Vec2 m_delta;
};

} // namespace stage::actions
