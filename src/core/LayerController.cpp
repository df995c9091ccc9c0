#include "core/LayerController.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"

namespace spotdiff::core {

stage::Size LayerController::winSize() {
    return stage::scene::Director::getInstance().getWinSize();
}

void LayerController::enter() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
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
    m_layer->setPosition(win.width * 3.f, -win.height);
    m_isShown = false;
}

void LayerController::regLayer(stage::scene::Node* layer) {
    m_layer = layer;
    initial();
}

} // namespace spotdiff::core
