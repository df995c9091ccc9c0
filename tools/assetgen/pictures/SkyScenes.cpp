/*
 * Builds the space, winter and night scenes in the same three steps. Each function first makes its
 * random choices, then stores a backdrop function holding copies of them, and last places items
 * using the same coordinates, so that windows and keep-out boxes match the painted scenery. The
 * backdrops draw no random numbers, so painting one again gives the same picture and leaves the
 * stream alone. Layouts from 2 up select the second setting; buildScene does the mirroring of odd
 * layouts afterwards, so coordinates here are unmirrored.
 */
#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

#include <cmath>

namespace assetgen {

using namespace shapes;

Scene buildSpace(Rng& rng, const SceneStyle& style) {
    Scene scene;
    // Must be set before the scatter calls, which read the clutter from the scene.
    scene.clutter = style.clutter;
    scene.theme = Theme::Space;
    // Layouts 0 and 1: a moon base on the ground under a big planet. Layouts 2 and 3: open space with a
    // ringed giant rising in an upper corner.
    const bool open = style.layout >= 2;
    std::vector<std::tuple<double, double, double>> dots;
    for (int i = 0; i < 70; ++i) {
        dots.push_back({rng.real(0, 590), rng.real(0, 550), rng.real(1, 2.5)});
    }
    const double bigX = rng.chance(0.5) ? 90 : 500;
    const Rgb big = rng.pick(std::vector<Rgb>{Rgb::hex(0xF2A05A), Rgb::hex(0x8A7AE0), Rgb::hex(0x5AC8A8)});
    const double glowX = rng.real(150, 440);
    const double glowY = rng.real(120, 300);
    // The dome stands away from the planet. With bigX at 90 the planet ends at 210 and the dome's
    // base starts at 240 or later; with bigX at 500 the base ends by 340 and the planet starts at
    // 380.
    const double domeX = bigX < 295 ? rng.real(300, 380) : rng.real(200, 280);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 560, Rgb::hex(0x1B1F4A), Rgb::hex(0x3A2A6A));
        cairo_t* cr = p.cr();
        cairo_pattern_t* glow = cairo_pattern_create_radial(glowX, glowY, 10, glowX, glowY, 210);
        cairo_pattern_add_color_stop_rgba(glow, 0, 0.85, 0.45, 0.85, 0.35);
        // A radial gradient continues its last colour past the outer circle, so zero alpha here
        // leaves the rest of the sky unchanged although cairo_paint covers the whole surface.
        cairo_pattern_add_color_stop_rgba(glow, 1, 0.85, 0.45, 0.85, 0.0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        // The context keeps its own reference to the source, so this one can be released.
        cairo_pattern_destroy(glow);
        for (auto [x, y, r] : dots) {
            p.flat(C(x, y, r), Rgb::hex(0xFFFFFF), 0.8);
        }
        if (open) {
            // The ring's far half behind the giant, its near half in front.
            auto ring = [=](bool nearHalf) {
                return [=](cairo_t* k) {
                    cairo_save(k);
                    cairo_translate(k, bigX, 30);
                    cairo_rotate(k, bigX < 295 ? 0.35 : -0.35);
                    // Turns the unit circle into a flat ellipse. The path maker restores the
                    // matrix before it returns, so the line width is not squeezed along with the
                    // shape.
                    cairo_scale(k, 190, 34);
                    if (nearHalf) {
                        // With y pointing down, going from 0 up to pi passes through the bottom of
                        // the ellipse, the near side; the negative arc passes over the top.
                        cairo_arc(k, 0, 0, 1, 0, M_PI);
                    } else {
                        cairo_arc_negative(k, 0, 0, 1, 0, M_PI);
                    }
                    cairo_restore(k);
                };
            };
            p.stroke(ring(false), Rgb::hex(0xF3D8A0), 9);
            p.blob(C(bigX, 30, 120), big, 2.5, false);
            p.flat(E(bigX - 20, 70, 60, 14), big.darker(0.15));
            p.stroke(ring(true), Rgb::hex(0xF3D8A0), 9);
            return;
        }
        p.blob(C(bigX, 520, 120), big, 2.5, false);
        p.flat(E(bigX - 30, 470, 30, 12), big.darker(0.15));
        p.flat(E(bigX + 40, 520, 20, 9), big.darker(0.15));
        Backdrop::rollingGround(p, 500, 8, 0.5, Rgb::hex(0xB8B0C8));
        // With domeX between 200 and 380 these centres lie between 50 and 550, inside the picture.
        for (double cx : {domeX - 150, domeX + 170}) {
            p.blob(E(cx, 530, 26, 7), Rgb::hex(0x9A92AE), 1.5, false);
        }
        p.blob(R(domeX - 60, 490, 120, 22, 4), Rgb::hex(0xE0E4F0), 2, false);
        p.blob(
            [=](cairo_t* k) {
                // From pi to 2 pi is the upper half circle; closing the path draws its flat base
                // at 492, just below the top of the slab at 490.
                cairo_arc(k, domeX, 492, 44, M_PI, 2 * M_PI);
                cairo_close_path(k);
            },
            Rgb::hex(0xBFE6F5), 2, true);
        p.stroke(line({{domeX + 70, 500}, {domeX + 70, 440}}), Rgb::hex(0xE0E4F0), 3);
        p.blob(poly({{domeX + 71, 440}, {domeX + 100, 450}, {domeX + 71, 460}}), Rgb::hex(0xF25C5C), 1.5,
               false);
    };
    SceneLayout layout(scene, rng);
    // The giant reaches down to y 150 and the ring at most 190 to each side, so the box clears
    // both. It must be set before the first placement, as it affects later ones only.
    if (open) {
        layout.avoid({bigX - 200, 0, bigX + 200, 175});
    }
    // Placed before the scattered objects so that they cannot crowd it out.
    layout.place(Kind::Moon, 40, {55, 50, 535, 300});
    layout.scatter({Kind::Planet, Kind::Ufo, Kind::Comet}, open ? 7 : 5, 34, 42,
                   {55, 50, 535, open ? 500.0 : 440.0});
    layout.scatter({Kind::Rocket}, 2, 46, 54, {55, 80, 535, open ? 490.0 : 440.0});
    layout.scatter({Kind::Star}, 12, 28, 36, {55, 45, 535, open ? 505.0 : 460.0});
    return scene;
}

Scene buildWinter(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Winter;
    // Layouts 0 and 1: a cabin among pines by a small frozen pond. Layouts 2 and 3: a row of pines on a
    // ridge above a wide frozen lake, no cabin.
    const bool lake = style.layout >= 2;
    // Also used without a cabin: it then positions the hill and shifts the row of pines.
    const double houseX = rng.real(160, 430);
    std::vector<double> pines = {rng.real(30, 90), rng.real(500, 560)};
    std::vector<std::pair<double, double>> flakes;
    for (int i = 0; i < 40; ++i) {
        flakes.push_back({rng.real(0, 590), rng.real(0, 280)});
    }
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 320, Rgb::hex(0x9FC8EC), Rgb::hex(0xE8F2FA));
        for (auto [x, y] : flakes) {
            p.flat(C(x, y, 2.2), Rgb::hex(0xFFFFFF), 0.9);
        }
        Backdrop::hill(p, 590 - houseX, 300, 260, 80, Rgb::hex(0xF4F8FC));
        if (lake) {
            for (double x = 20; x < 590; x += 64) {
                // Varies the row without random draws: x values of 20, 84, 148 and 212 give sizes
                // 140, 148, 156 and 124.
                Backdrop::pine(p, x + std::fmod(houseX, 30.0), 250, 120 + std::fmod(x * 7, 40.0),
                               Rgb::hex(0x3E8E6A), true);
            }
            Backdrop::rollingGround(p, 245, 8, 0.9, Rgb::hex(0xFBFDFF));
            p.blob(E(295, 395, 250, 62), Rgb::hex(0xB8DDF2), 2, false);
            p.flat(E(240, 380, 120, 16), Rgb::hex(0xFFFFFF), 0.45);
            return;
        }
        Backdrop::house(p, houseX, 290, 180, 120, Rgb::hex(0xC8845A), Rgb::hex(0x8A4B3A));
        // Follows the house's numbers: its walls end at 290 - 120 = 170, and 102 is 12 more than
        // half of 180. Change the two together.
        p.flat(poly({{houseX - 102, 172}, {houseX + 102, 172}, {houseX, 89}}), Rgb::hex(0xFFFFFF));
        for (double x : pines) {
            Backdrop::pine(p, x, 300, 200, Rgb::hex(0x3E8E6A), true);
        }
        Backdrop::rollingGround(p, 290, 6, 0.3, Rgb::hex(0xFBFDFF));
        p.flat(E(295, 470, 170, 30), Rgb::hex(0xB8DDF2));
    };
    SceneLayout layout(scene, rng);
    if (lake) {
        layout.scatter({Kind::Snowflake, Kind::Bird, Kind::Cloud}, 5, 26, 32, {55, 45, 535, 110});
        // The ice spans y 333 to 457, and these centres fall inside that band; the next two calls
        // use the near and far banks. Listing Penguin twice gives it two picks in three.
        layout.scatter({Kind::Penguin, Kind::Penguin, Kind::Rock}, 5, 34, 42, {80, 360, 510, 420});
        layout.scatter({Kind::Snowman, Kind::PineTree, Kind::Gift, Kind::Mitten, Kind::Rock, Kind::Penguin},
                       9, 36, 46, {55, 465, 535, 505});
        layout.scatter({Kind::Snowman, Kind::PineTree, Kind::Gift}, 3, 34, 40, {55, 275, 535, 320});
        return scene;
    }
    // Windows go first because placeAt tries one spot only and would drop a window whose place was
    // taken. The size is used as given, without the kind's natural scale.
    layout.placeAt({Kind::Window, houseX - 50, 225, 42, Rgb::hex(0xFFFFFF), false, true});
    layout.placeAt({Kind::Window, houseX + 50, 225, 42, Rgb::hex(0xFFFFFF), false, true});
    layout.scatter({Kind::Snowflake, Kind::Bird, Kind::Cloud}, 4, 26, 32, {55, 45, 535, 120});
    layout.scatter(
        {Kind::Snowman, Kind::PineTree, Kind::Gift, Kind::Penguin, Kind::Mitten, Kind::Gift, Kind::Rock}, 14,
        36, 46, {55, 320, 535, 505});
    return scene;
}

Scene buildNight(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Night;
    // Layouts 0 and 1: a street of houses with lit windows. Layouts 2 and 3: a campsite in the hills, a
    // tent by a campfire under a big tree, no houses or road.
    const bool camp = style.layout >= 2;
    std::vector<std::tuple<double, double, double>> dots;
    for (int i = 0; i < 60; ++i) {
        dots.push_back({rng.real(0, 590), rng.real(0, 260), rng.real(1, 2.2)});
    }
    struct House {
        double x, w, h;
        Rgb wall, roof;
    };
    std::vector<House> houses;
    // Steps of at least 150 against widths of at most 120 leave 30 or more between walls. Three or
    // four houses fit before 560.
    for (double x = rng.real(60, 90); x < 560; x += rng.real(150, 175)) {
        houses.push_back(
            {x, rng.real(100, 120), rng.real(80, 100),
             rng.pick(std::vector<Rgb>{Rgb::hex(0x8A7AB8), Rgb::hex(0x6A8AB8), Rgb::hex(0xB87A8A)}),
             Rgb::hex(0x4A3A6A)});
    }
    const double moonX = rng.real(380, 500);
    // The tree stands midway between the first two houses: 70 and 230 give 150.
    double treeX = houses.size() > 1 ? (houses[0].x + houses[1].x) / 2 : 295;
    const double tentX = rng.real(300, 360);
    // Has to come before the backdrop is made, since that copies houses and treeX. Clearing the
    // list only now keeps the draws for moonX and tentX at the same point of the stream in both
    // settings, and leaves the window loop below nothing to do.
    if (camp) {
        houses.clear();
        treeX = rng.real(90, 130);
    }
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 360, Rgb::hex(0x1E2A5A), Rgb::hex(0x4A4A8A));
        for (auto [x, y, r] : dots) {
            p.flat(C(x, y, r), Rgb::hex(0xFFFFFF), 0.8);
        }
        p.flat(C(moonX, 80, 60), Rgb::hex(0xFFF3B0), 0.15);
        p.blob(C(moonX, 80, 40), Rgb::hex(0xFFF3B0), 2, false);
        Backdrop::hill(p, 150, 340, 260, 70, Rgb::hex(0x3A5A6A));
        Backdrop::hill(p, 460, 340, 240, 55, Rgb::hex(0x34505E));
        Backdrop::tree(p, treeX, 330, 150, Rgb::hex(0x2F6A5A));
        for (const auto& h : houses) {
            Backdrop::house(p, h.x, 330, h.w, h.h, h.wall, h.roof);
        }
        Backdrop::rollingGround(p, 325, 4, 0.8, Rgb::hex(0x3A6A5A));
        if (camp) {
            p.blob(poly({{tentX - 80, 430}, {tentX + 80, 430}, {tentX, 320}}), Rgb::hex(0xE8834A), 2.5,
                   false);
            p.blob(poly({{tentX - 22, 430}, {tentX + 22, 430}, {tentX, 372}}), Rgb::hex(0x5A3A3A), 1.5,
                   false);
            // The logs start 106 from the tent's centre, 26 past its edge. At the largest tentX,
            // 360, the glow ends at 545, still inside the picture.
            const double fireX = tentX + 130;
            p.flat(C(fireX, 420, 55), Rgb::hex(0xFFB04A), 0.18);
            p.stroke(line({{fireX - 24, 436}, {fireX + 24, 424}}), Rgb::hex(0x7A4A2A), 7);
            p.stroke(line({{fireX - 24, 424}, {fireX + 24, 436}}), Rgb::hex(0x7A4A2A), 7);
            p.blob(
                [=](cairo_t* cr) {
                    cairo_move_to(cr, fireX - 16, 428);
                    cairo_curve_to(cr, fireX - 20, 405, fireX - 4, 400, fireX, 384);
                    cairo_curve_to(cr, fireX + 6, 400, fireX + 20, 405, fireX + 16, 428);
                    cairo_close_path(cr);
                },
                Rgb::hex(0xFFC23A), 1.5, false);
            return;
        }
        p.flat(R(0, 400, 590, 40, 0), Rgb::hex(0x5A5A7A));
        for (double x = 20; x < 590; x += 80) {
            p.flat(R(x, 418, 40, 5, 2), Rgb::hex(0xFFE48A), 0.7);
        }
    };
    SceneLayout layout(scene, rng);
    for (const auto& h : houses) {
        // For a house at 200, 110 wide and 90 high, the windows are centred at 167 and 233, at y
        // 268.8. These use the same base line, 330, as the painted house.
        layout.placeAt(
            {Kind::Window, h.x - h.w * 0.3, 330 - h.h * 0.68, 30, Rgb::hex(0xFFD447), false, true});
        layout.placeAt(
            {Kind::Window, h.x + h.w * 0.3, 330 - h.h * 0.68, 30, Rgb::hex(0xFFD447), false, true});
    }
    // Nothing in the night sky crosses the moon or its glow.
    layout.avoid({moonX - 62, 18, moonX + 62, 142});
    // The region follows the tree and is only 60 by 40, so the second owl may find no room;
    // scatter then places fewer.
    layout.scatter({Kind::Owl}, 2, 30, 34, {treeX - 30, 190, treeX + 30, 230});
    layout.scatter({Kind::Star, Kind::Star, Kind::Comet, Kind::Planet, Kind::Ufo, Kind::Cloud}, 9, 28, 36,
                   {55, 45, 535, 170});
    // The box below covers the tent's 80 to the left and the fire's glow, which ends 130 + 55 =
    // 185 to the right.
    if (camp) {
        // The tent and the fire are scenery.
        layout.avoid({tentX - 85, 315, tentX + 190, 440});
        layout.scatter({Kind::Cat, Kind::Dog, Kind::Mushroom, Kind::Rock, Kind::Owl, Kind::Snail, Kind::Ball},
                       12, 32, 40, {55, 350, 535, 505});
        return scene;
    }
    layout.scatter({Kind::Cat, Kind::Owl, Kind::Hydrant, Kind::PotPlant, Kind::Gift}, 4, 32, 38,
                   {55, 360, 535, 385});
    // The road is painted from y 400 to 440, so this narrow band keeps the cars on it, between the
    // row by the houses and the objects in front.
    layout.scatter({Kind::Car}, 2, 32, 36, {55, 420, 535, 425});
    layout.scatter({Kind::Cat, Kind::Dog, Kind::Mushroom, Kind::Rock, Kind::Ball, Kind::Gift}, 9, 32, 40,
                   {55, 465, 535, 505});
    return scene;
}

} // namespace assetgen
