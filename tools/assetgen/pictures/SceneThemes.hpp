#pragma once

#include "Rng.hpp"
#include "Scene.hpp"

namespace assetgen {

// Builds the scene of one theme from the random stream; the same stream state gives the same scene.
Scene buildScene(Theme theme, Rng& rng);

// One builder per theme, grouped by family in their own files.
Scene buildMeadow(Rng& rng);
Scene buildFarm(Rng& rng);
Scene buildGarden(Rng& rng);
Scene buildForest(Rng& rng);
Scene buildBeach(Rng& rng);
Scene buildUnderwater(Rng& rng);
Scene buildCity(Rng& rng);
Scene buildMarket(Rng& rng);
Scene buildKitchen(Rng& rng);
Scene buildBedroom(Rng& rng);
Scene buildSpace(Rng& rng);
Scene buildWinter(Rng& rng);
Scene buildPond(Rng& rng);
Scene buildPlayground(Rng& rng);
Scene buildNight(Rng& rng);

} // namespace assetgen
