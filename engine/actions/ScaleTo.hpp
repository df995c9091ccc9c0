#pragma once

#include "engine/actions/Action.hpp"

namespace stage::actions {

// Scales the target from its scale at start to (sx, sy) over `duration` seconds.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(scene::Node* target) override;
    void update(float t) override;

private:
    float m_startX = 1.f, m_startY = 1.f, m_endX = 1.f, m_endY = 1.f;
};

} // namespace stage::actions
