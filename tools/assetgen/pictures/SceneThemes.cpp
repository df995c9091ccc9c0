/*
 * Picks the builder for a theme and then mirrors the finished scene for odd layouts. The backdrop
 * is a drawing function and the items are data, so each is mirrored in its own way, and both must
 * use the same axis to stay aligned.
 */
#include "SceneThemes.hpp"

namespace assetgen {
namespace {

Scene buildTheme(Theme theme, Rng& rng, const SceneStyle& style) {
    switch (theme) {
    case Theme::Meadow:
        return buildMeadow(rng, style);
    case Theme::Farm:
        return buildFarm(rng, style);
    case Theme::Garden:
        return buildGarden(rng, style);
    case Theme::Forest:
        return buildForest(rng, style);
    case Theme::Beach:
        return buildBeach(rng, style);
    case Theme::Underwater:
        return buildUnderwater(rng, style);
    case Theme::City:
        return buildCity(rng, style);
    case Theme::Market:
        return buildMarket(rng, style);
    case Theme::Kitchen:
        return buildKitchen(rng, style);
    case Theme::Bedroom:
        return buildBedroom(rng, style);
    case Theme::Space:
        return buildSpace(rng, style);
    case Theme::Winter:
        return buildWinter(rng, style);
    case Theme::Pond:
        return buildPond(rng, style);
    case Theme::Playground:
        return buildPlayground(rng, style);
    case Theme::Night:
        return buildNight(rng, style);
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return buildMeadow(rng, style);
}

} // namespace

Scene buildScene(Theme theme, Rng& rng, const SceneStyle& style) {
    Scene scene = buildTheme(theme, rng, style);
    if (style.layout % 2 == 1) {
        // The whole scene mirrored left to right: backdrop and objects alike.
        auto backdrop = scene.backdrop;
        // Holds a copy of the old function; reading scene.backdrop in here instead would make it
        // call itself.
        scene.backdrop = [backdrop](Painter& p) {
            cairo_save(p.cr());
            // Together with the scale below this maps x to 590 - x, so 100 lands on 490, just as
            // for the items.
            cairo_translate(p.cr(), kPictureWidth, 0);
            cairo_scale(p.cr(), -1, 1);
            backdrop(p);
            cairo_restore(p.cr());
        };
        for (auto& item : scene.items) {
            item.x = kPictureWidth - item.x;
            // Kinds that look the same mirrored keep the flag false; the others toggle it.
            item.mirrored = ObjectLibrary::info(item.kind).asymmetric && !item.mirrored;
        }
    }
    return scene;
}

} // namespace assetgen
