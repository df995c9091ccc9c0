#pragma once

#include "engine/base/Math.hpp"

#include <functional>
#include <unordered_map>

namespace stage::scene {
class Node;
}
namespace stage::ui {
class Button;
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
    // The window changed shape while running: an entered layer is centred in the new window, one
    // that is out stays out (at the new window's park place). Panels inside the layer keep where
    // they are: shown ones lie at the band's centre, which moves with the layer; parked ones lie
    // past the band and stay out of view. Nothing else (state, timers, visibility) changes.
    virtual void onFrameChanged();
    // Places the controls that move per device class for the class the window has now. Called by
    // initial() and again on every frame change; each move is made from the layout's place, so a
    // class change replaces the earlier move. Default: nothing moves.
    virtual void placeForDevice() {}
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
    // The smallest touch area of a control, in design points: 88 (44 points on a phone 750 pixels
    // wide), and never fewer than 88 frame pixels on frames down to 640 pixels wide (more design
    // points on a smaller frame, 103 at most).
    static float touchTargetSize();
    // Gives every button under `root` (null-safe) the touch area touchTargetSize() at least.
    static void fitTouchTargets(stage::scene::Node* root);
    // The x of the window's centre in the layer's own space while the layer is entered: the middle of
    // its design band (half the window width for a layer without a size). Panels shown there are
    // centred on every device class.
    float centreX() const;

protected:
    // Binds `handler` to the button `name`, a direct child of `parent`. Returns the button, or null
    // when either is missing (nothing is bound then).
    static stage::ui::Button* bindButton(stage::scene::Node* parent, const char* name,
                                         std::function<void()> handler);
    // The same, with the button sound played before `handler`.
    static stage::ui::Button* bindClick(stage::scene::Node* parent, const char* name,
                                        std::function<void()> handler);
    // Null-safe small moves of a looked-up node.
    static void moveX(stage::scene::Node* node, float dx);
    static void moveY(stage::scene::Node* node, float dy);
    static void setShown(stage::scene::Node* node, bool visible);
    // Puts `node` (null-safe) at its layout position moved by (dx, dy), its y scale at the layout's
    // times `scaleY`. The layout's position and scale are read at the first call for the node.
    void placeFromLayout(stage::scene::Node* node, float dx, float dy = 0.f, float scaleY = 1.f);

    bool m_isShown = false;
    stage::scene::Node* m_layer = nullptr;

private:
    struct LayoutPlace {
        stage::Vec2 position;
        float scaleY = 1.f;
    };
    // The layout's place of every node placeFromLayout moved; the nodes live as long as the layer.
    std::unordered_map<const stage::scene::Node*, LayoutPlace> m_layoutPlaces;
};

} // namespace spotdiff::core
