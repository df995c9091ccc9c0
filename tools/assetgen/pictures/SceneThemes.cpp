#include "SceneThemes.hpp"

namespace assetgen {

Scene buildScene(Theme theme, Rng& rng) {
    switch (theme) {
    case Theme::Meadow:
        return buildMeadow(rng);
    case Theme::Farm:
        return buildFarm(rng);
    case Theme::Garden:
        return buildGarden(rng);
    case Theme::Forest:
        return buildForest(rng);
    case Theme::Beach:
        return buildBeach(rng);
    case Theme::Underwater:
        return buildUnderwater(rng);
    case Theme::City:
        return buildCity(rng);
    case Theme::Market:
        return buildMarket(rng);
    case Theme::Kitchen:
        return buildKitchen(rng);
    case Theme::Bedroom:
        return buildBedroom(rng);
    case Theme::Space:
        return buildSpace(rng);
    case Theme::Winter:
        return buildWinter(rng);
    case Theme::Pond:
        return buildPond(rng);
    case Theme::Playground:
        return buildPlayground(rng);
    case Theme::Night:
        return buildNight(rng);
    }
    return buildMeadow(rng);
}

} // namespace assetgen
