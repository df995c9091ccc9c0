#pragma once

#include "Rng.hpp"
#include "Scene.hpp"

namespace assetgen {

// How one scene of a theme differs from the theme's other scenes.
struct SceneStyle {
    int layout = 0;       // 0..3: each scene of a theme takes its own; odd layouts are drawn mirrored
    double clutter = 1.0; // Scene::clutter
};

// Builds the scene of one theme from the random stream; the same stream state and style give the same
// scene.
Scene buildScene(Theme theme, Rng& rng, const SceneStyle& style);

// One builder per theme, grouped by family in their own files.
Scene buildMeadow(Rng& rng, const SceneStyle& style);
Scene buildFarm(Rng& rng, const SceneStyle& style);
Scene buildGarden(Rng& rng, const SceneStyle& style);
Scene buildForest(Rng& rng, const SceneStyle& style);
Scene buildBeach(Rng& rng, const SceneStyle& style);
Scene buildUnderwater(Rng& rng, const SceneStyle& style);
Scene buildCity(Rng& rng, const SceneStyle& style);
Scene buildMarket(Rng& rng, const SceneStyle& style);
Scene buildKitchen(Rng& rng, const SceneStyle& style);
Scene buildBedroom(Rng& rng, const SceneStyle& style);
Scene buildSpace(Rng& rng, const SceneStyle& style);
Scene buildWinter(Rng& rng, const SceneStyle& style);
Scene buildPond(Rng& rng, const SceneStyle& style);
Scene buildPlayground(Rng& rng, const SceneStyle& style);
Scene buildNight(Rng& rng, const SceneStyle& style);

} // namespace assetgen
