#include "screens/BgLayerController.hpp"
#include "screens/ScreenNodes.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace spotdiff::screens {

void BgLayerController::initial() {
    if (!m_layer) {
        return;
    }
    stage::scene::Node* bg = m_layer->getChildByName(nodes::BgLayer::game_bg);
    if (!bg || bg->getContentSize().width <= 0 || bg->getContentSize().height <= 0) {
        stage::log("BgLayer: no \"game_bg\" picture to cover the window");
        return;
    }
    // Scaled uniformly to cover the window (cropped, never stretched), whatever its shape.
    bg->setWindowFit(stage::scene::WindowFit::Cover);
}

} // namespace spotdiff::screens
