#pragma once

#include "engine/actions/Action.hpp"

#include <cstdint>

namespace stage::actions {

// Changes the target's opacity from its value at start to `opacity` (0..255) over `duration` seconds.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);
    void startWithTarget(scene::Node* target) override;
    void update(float t) override;

private:
    float m_start = 255.f;
    float m_end = 255.f;
};

} // namespace stage::actions
