#pragma once

#include "screens/LayerController.hpp"

namespace spotdiff::screens {

// The background screen: stretches its "game_bg" sprite over the window.
class BgLayerController : public LayerController {
public:
    void initial() override;
};

} // namespace spotdiff::screens
