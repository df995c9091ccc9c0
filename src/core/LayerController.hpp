#pragma once

#include "engine/base/Math.hpp"

namespace stage::scene {
class Node;
}

namespace spotdiff::core {

// Base of every screen controller. A controller is a plain object owned by the main scene; its
// layer is a node of the main scene's tree (non-owning pointer). Screens switch by moving their
// layer into the window (enter) and out of it (exit); nothing is created or destroyed.
class LayerController {
public:
    LayerController() = default;
    LayerController(const LayerController&) = delete;
    LayerController& operator=(const LayerController&) = delete;
    virtual ~LayerController() = default;

    // Centres the layer in the window (the anchor counts again, at the layer's centre). No-op without a
    // layer.
    virtual void enter();
    // Moves the layer to (3 * window width, -window height); visibility and state are kept.
    virtual void exit();
    // A touch began at `point`, window coordinates (design points, origin bottom-left). Default: nothing.
    virtual void onTouch(stage::Vec2 point) {}
    virtual void onTouchEnd() {}
    // Looks up the layer's nodes and binds its buttons; called once by regLayer.
    virtual void initial() = 0;

    // Stores the layer and calls initial().
    void regLayer(stage::scene::Node* layer);

    bool isShown() const { return m_isShown; }
    stage::scene::Node* getLayer() const { return m_layer; }

    // The window size (the design resolution size).
    static stage::Size winSize();

protected:
    bool m_isShown = false;
    stage::scene::Node* m_layer = nullptr;
};

} // namespace spotdiff::core
