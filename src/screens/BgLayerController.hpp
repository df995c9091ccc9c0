#pragma once

#include "core/LayerController.hpp"

namespace spotdiff::core {

// The background screen: stretches its "game_bg" sprite over the window.
class BgLayerController : public LayerController {
public:
    void initial() override;
};

} // namespace spotdiff::core
