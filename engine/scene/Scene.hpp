#pragma once

#include "engine/scene/Node.hpp"

namespace stage::scene {

// The root of a running tree; covers the design area.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
    const char* kindName() const override { return "scene"; }
};

} // namespace stage::scene
