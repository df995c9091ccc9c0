#pragma once

#include "engine/scene/Node.hpp"

namespace stage::scene {

// A full-window container: content size of the design area, anchor at its centre, the anchor not
// counting for position (so position (0, 0) covers the window).
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    const char* kindName() const override { return "layer"; }
};

} // namespace stage::scene
