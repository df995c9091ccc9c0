/*
 * Gives the screens their common behaviour: a controller takes one node, shows it by centring it
 * in the window and hides it by parking it outside. regLayer() comes first, since enter(), exit()
 * and onFrameChanged() do nothing without a node. m_isShown remembers which of the two places
 * applies, so that a change of the window can repeat it. The remaining helpers place nodes, size
 * touch areas and bind buttons, and they accept a null node.
 */
#include "core/LayerController.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/ui/Button.hpp"

#include <algorithm>
#include "platform/SoundManager.hpp"

namespace spotdiff::core {

stage::Size LayerController::winSize() {
    return stage::scene::Director::getInstance().getWinSize();
}

// Half the layer's own width, or half the window's when there is no layer or its width is still
// zero.
float LayerController::centreX() const {
    if (m_layer && m_layer->getContentSize().width > 0.f) {
        return m_layer->getContentSize().width * 0.5f;
    }
    return winSize().width * 0.5f;
}

float LayerController::touchTargetSize() {
    constexpr float kTarget = 88.f;
    const stage::scene::Director& director = stage::scene::Director::getInstance();
    const stage::Size frame = director.getFrameSize();
    const stage::Size design = director.getWinSize();
    if (frame.width <= 0.f || design.width <= 0.f) {
        return kTarget;
    }
    // 88 design points, and never fewer than 88 pixels down to a frame 640 pixels wide: 44 points
    // on the smallest phones of two pixels a point, which show fewer pixels a design point. A
    // narrower frame (a small browser window) keeps that size rather than grow the top bar's
    // buttons over the pictures.
    constexpr float kSmallestPhone = 640.f;
    // With a design width of 1080, a 720 pixel frame gives 1.5 and a target of 132; a 320 pixel
    // frame counts as 640 and gives 1.6875 and 148.5; a 1440 pixel frame gives 0.75, which is
    // raised to 1 and leaves 88.
    const float perPixel = design.width / std::max(frame.width, kSmallestPhone);
    return kTarget * std::max(1.f, perPixel);
}

void LayerController::fitTouchTargets(stage::scene::Node* root) {
    if (!root) {
        return;
    }
    const float size = touchTargetSize();
    if (auto* button = dynamic_cast<stage::ui::Button*>(root)) {
        // The size is set, not multiplied, so running this again after a window change does not
        // add up.
        button->setMinimumTouchSize({size, size});
    }
    for (const auto& child : root->getChildren()) {
        fitTouchTargets(child.get());
    }
}

void LayerController::enter() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
    // With the anchor in the middle and in use, the position below is the layer's centre.
    m_layer->setIgnoreAnchorPointForPosition(false);
    m_layer->setAnchorPoint({0.5f, 0.5f});
    m_layer->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_isShown = true;
}

void LayerController::exit() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
    // The node stays visible and in the tree; only its place takes it out of reach. In a 1000 by
    // 600 window a centred layer of that size goes to (3000, -600) and covers x 2500 to 3500 and y
    // -900 to -300.
    m_layer->setPosition(win.width * 3.f, -win.height);
    m_isShown = false;
}

void LayerController::onFrameChanged() {
    if (!m_layer) {
        return;
    }
    // The base moves only: a derived enter() or exit() also plays music, resets panels or shows ads.
    const stage::Size win = winSize();
    if (m_isShown) {
        m_layer->setPosition(win.width * 0.5f, win.height * 0.5f);
    } else {
        m_layer->setPosition(win.width * 3.f, -win.height);
    }
    // Done for a parked screen too, so it already fits the window when it is next entered.
    placeForDevice();
}

void LayerController::placeFromLayout(stage::scene::Node* node, float dx, float dy, float scaleY) {
    if (!node) {
        return;
    }
    // try_emplace stores the place only on the first call for a node, so later offsets start from
    // the layout again: a node laid out at y 100 goes to 120 with dy 20, and a later dy 30 gives
    // 130, not 150. The first call must therefore come before anything else moves the node.
    const auto [it, first] =
        m_layoutPlaces.try_emplace(node, LayoutPlace{node->getPosition(), node->getScaleY()});
    const LayoutPlace& place = it->second;
    node->setPosition(place.position.x + dx, place.position.y + dy);
    node->setScaleY(place.scaleY * scaleY);
}

// The node is stored before initial() runs, so that initial() can use it. It runs for a null layer
// as well and has to cope with that.
void LayerController::regLayer(stage::scene::Node* layer) {
    m_layer = layer;
    initial();
}

stage::ui::Button* LayerController::bindButton(stage::scene::Node* parent, const char* name,
                                               std::function<void()> handler) {
    // With no parent or no such button the handler is dropped and null is returned.
    auto* button = parent ? parent->getChildByName<stage::ui::Button>(name) : nullptr;
    if (button) {
        button->addClickEventListener([handler = std::move(handler)](stage::Ref*) { handler(); });
    }
    return button;
}

stage::ui::Button* LayerController::bindClick(stage::scene::Node* parent, const char* name,
                                              std::function<void()> handler) {
    return bindButton(parent, name, [handler = std::move(handler)] {
        platform::SoundManager::getInstance()->playBtn();
        handler();
    });
}

// Adds to the present position, so unlike placeFromLayout() a second call moves the node further.
void LayerController::moveX(stage::scene::Node* node, float dx) {
    if (node) {
        node->setPositionX(node->getPositionX() + dx);
    }
}

void LayerController::moveY(stage::scene::Node* node, float dy) {
    if (node) {
        node->setPositionY(node->getPositionY() + dy);
    }
}

void LayerController::setShown(stage::scene::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace spotdiff::core
