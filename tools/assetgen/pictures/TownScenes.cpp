/*
 * Builds a city street and a market as Scene values. Each builder first draws its random geometry
 * from rng, then stores a painting closure in scene.backdrop, and finally puts objects on top
 * through a SceneLayout bound to the same scene. Painter and placement code share the same
 * coordinates, such as the kerb line, the block list or the counter heights, so a change to one
 * has to be matched in the other. The closures hold copies and never touch rng, so repainting
 * gives the same picture. The order of the rng calls matters, because each draw shifts the ones
 * after it.
 */
#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

using namespace shapes;

namespace {
// Walls and awnings both pick from this list; the awning shade is darkened where it is picked, so
// it still differs when both picks land on the same entry.
const std::vector<Rgb> kFacades = {Rgb::hex(0xF4B86A), Rgb::hex(0x9FCFE8), Rgb::hex(0xF2A0A0),
                                   Rgb::hex(0xB9D98A), Rgb::hex(0xD8B8E8), Rgb::hex(0xF6DC8A)};
}

Scene buildCity(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::City;
    // x is the left edge, and h is measured upwards from the kerb, so the roof line is at kerb -
    // h.
    struct Block {
        double x, w, h;
        Rgb colour;
        Rgb awning;
    };
    std::vector<Block> blocks;
    double x = -10;
    // Starts left of the picture and goes on until the next block would begin at 590 or beyond.
    // With widths of 125 to 160 plus the gap of 4, that takes four or five blocks.
    while (x < 590) {
        const double w = rng.real(125, 160);
        // Members of a braced list are evaluated left to right, so height, wall and awning are
        // always drawn in that order.
        blocks.push_back({x, w, rng.real(190, 235), rng.pick(kFacades), rng.pick(kFacades).darker(0.15)});
        x += w + 4;
    }
    const double kerb = 300;
    const double road = kerb + 26;
    const double far = 470;
    // One lamp falls in each half of the street. The second also positions the painted cloud, 200
    // to its left.
    std::vector<double> lamps = {rng.real(100, 180), rng.real(400, 480)};
    // Captures by copy because the closure outlives this function; references to blocks or lamps
    // would dangle once the scene is returned.
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, kerb, Rgb::hex(0x8ED0F5), Rgb::hex(0xE4F5FF));
        Backdrop::cloud(p, lamps[1] - 200, 40, 90, Rgb::hex(0xFFFFFF));
        for (const auto& b : blocks) {
            Backdrop::building(p, b.x, kerb, b.w, b.h, b.colour);
            const double door = b.x + b.w * 0.5;
            p.blob(R(door - 15, kerb - 48, 30, 48, 4), b.colour.darker(0.35), 2, false);
            p.flat(C(door + 9, kerb - 24, 2.5), Rgb::hex(0xFFD447));
            // Strips are 20 wide and start 8 in, so the quotients run 0.4, 1.4, 2.4 and truncate
            // to 0, 1, 2, which alternates awning colour and white. The offset of 8 also keeps
            // them well away from whole numbers, where rounding could flip a colour.
            for (double sx = b.x + 8; sx < b.x + b.w - 10; sx += 20) {
                p.blob(R(sx, kerb - 72, 20, 14, 0),
                       (static_cast<int>((sx - b.x) / 20) % 2 == 0) ? b.awning : Rgb::hex(0xFFFFFF), 1.5,
                       false);
            }
        }
        Backdrop::band(p, kerb, road, Rgb::hex(0xD8D4CC));
        Backdrop::band(p, road, far, Rgb::hex(0x6B7280));
        for (double sx = 20; sx < 590; sx += 90) {
            p.flat(R(sx, (road + far) / 2 - 4, 50, 8, 3), Rgb::hex(0xFFFFFF), 0.9);
        }
        Backdrop::band(p, far, 560, Rgb::hex(0xD8D4CC));
        // The darker edge lies over the top 6 units of the pavement, so it has to follow the
        // pavement band.
        Backdrop::band(p, far, far + 6, Rgb::hex(0xB8B4AC));
        // Lamps come last so that they stand in front of the facades, with their feet at kerb + 12
        // on the near pavement.
        for (double lx : lamps) {
            p.blob(R(lx - 3, kerb - 150, 6, 162, 3), Rgb::hex(0x4A5568), 1.5, false);
            p.blob(E(lx, kerb - 152, 12, 8), Rgb::hex(0xFFE48A), 2, false);
        }
    };
    SceneLayout layout(scene, rng);
    for (const auto& b : blocks) {
        for (int row = 0; row < 2; ++row) {
            // Any width from 125 to 160 gives exactly two columns, centred at 38 and 100 from the
            // block's left edge.
            for (double wx = b.x + 32; wx < b.x + b.w - 20; wx += 62) {
                Item w{Kind::Window, wx + 6, kerb - b.h + 48 + row * 62, 42, Rgb::hex(0xFFFFFF), false, true};
                const bool byLamp = std::any_of(lamps.begin(), lamps.end(),
                                                [&](double lx) { return std::abs(lx - w.x) < 34; });
                // A window must stay above the awning and away from a lamp post. With h = 190 the
                // second row would be at y = 220, past the limit of 204, so it is dropped; it
                // appears once h exceeds 206. The chance test comes last, so windows rejected by
                // position use up no random draw.
                if (w.y < kerb - 96 && !byLamp && rng.chance(0.85)) {
                    layout.placeAt(w);
                }
            }
        }
    }
    layout.scatter({Kind::Bird, Kind::Balloon, Kind::Cloud, Kind::Sun}, 3, 26, 32, {55, 30, 535, 60});
    layout.beginZone();
    // The step is drawn anew on each pass, which makes the spacing irregular.
    for (double sx = 60; sx < 540; sx += rng.real(70, 95)) {
        const Kind k = rng.pick(std::vector<Kind>{Kind::Hydrant, Kind::Cat, Kind::PotPlant, Kind::Ball});
        const double size = rng.real(32, 38) * ObjectLibrary::info(k).scale;
        // Subtracting half the size puts the lower edge at kerb + 18 whatever the scale: a size of
        // 36 is centred on 300 and stands on 318. The mirror draw happens only for asymmetric
        // kinds.
        layout.placeAt({k, sx, kerb + 18 - size / 2, size, rng.pick(ObjectLibrary::palette(k)),
                        ObjectLibrary::info(k).asymmetric && rng.chance(0.5), true});
    }
    layout.scatter({Kind::Car}, 6, 36, 42, {55, road + 25, 535, far - 25});
    layout.beginZone();
    for (double sx = 60; sx < 540; sx += rng.real(70, 95)) {
        const Kind k =
            rng.pick(std::vector<Kind>{Kind::Hydrant, Kind::Cat, Kind::PotPlant, Kind::Dog, Kind::Ball});
        const double size = rng.real(32, 38) * ObjectLibrary::info(k).scale;
        // The same footing rule as on the far pavement, here with the lower edge at 515.
        layout.placeAt({k, sx, 505 - size / 2 + 10, size, rng.pick(ObjectLibrary::palette(k)),
                        ObjectLibrary::info(k).asymmetric && rng.chance(0.5), true});
    }
    return scene;
}

Scene buildMarket(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Market;
    const Rgb awningA =
        rng.pick(std::vector<Rgb>{Rgb::hex(0xE8524A), Rgb::hex(0x4DA3E0), Rgb::hex(0x5FB85A)});
    // Base heights for the three counters; the painted top of each is 8 lower, at y + 8.
    const double rows[3] = {200, 340, 480};
    const std::vector<Kind> produce = {Kind::Apple,  Kind::Pear,       Kind::Orange, Kind::Banana,
                                       Kind::Carrot, Kind::Strawberry, Kind::Cherry, Kind::Pumpkin,
                                       Kind::Jar,    Kind::Cupcake};
    // Layouts 0 and 1: three long counters under one awning. Layouts 2 and 3: two tented stalls in an
    // open square with crates on the cobbles.
    if (style.layout >= 2) {
        const Rgb awningB = awningA.mix(Rgb::hex(0xF2C94A), 0.6);
        scene.backdrop = [=](Painter& p) {
            Backdrop::gradient(p, 0, 240, Rgb::hex(0x8ED0F5), Rgb::hex(0xE4F5FF));
            Backdrop::band(p, 230, 560, Rgb::hex(0xD9CBB0));
            for (double y = 250; y < 560; y += 24) {
                // Shifts every other row of cobbles by half a step. y = 250 gives 250 / 24 = 10,
                // even, so no shift; y = 274 gives 11, so 20.
                for (double x = (static_cast<int>(y) / 24 % 2) * 20.0; x < 590; x += 40) {
                    p.flat(E(x, y, 16, 7), Rgb::hex(0xCBBB9C));
                }
            }
            for (auto [x0, colour] : {std::pair{30.0, awningA}, {310.0, awningB}}) {
                p.blob(R(x0 + 6, 200, 10, 150, 3), Rgb::hex(0x8A5A3B), 1.5, false);
                p.blob(R(x0 + 234, 200, 10, 150, 3), Rgb::hex(0x8A5A3B), 1.5, false);
                p.blob(poly({{x0 - 10, 205}, {x0 + 260, 205}, {x0 + 125, 140}}), colour, 2.5, false);
                p.flat(poly({{x0 + 60, 205}, {x0 + 100, 205}, {x0 + 125, 140}}), Rgb::hex(0xFFFFFF), 0.85);
                p.flat(poly({{x0 + 150, 205}, {x0 + 190, 205}, {x0 + 125, 140}}), Rgb::hex(0xFFFFFF), 0.85);
                // The counter is painted after the posts and hides their feet, which reach down to
                // 350.
                p.blob(R(x0, 338, 250, 36, 6), Rgb::hex(0xB9834F), 2.5, false);
            }
            for (double x = 40; x < 560; x += 105) {
                p.blob(R(x, 470, 80, 44, 4), Rgb::hex(0xC8945A), 2, false);
                p.stroke(line({{x + 6, 492}, {x + 74, 492}}), Rgb::hex(0x9A6A43), 2);
            }
        };
        SceneLayout layout(scene, rng);
        layout.place(Kind::Sun, 54, {60, 45, 530, 55}, false);
        layout.scatter({Kind::Cloud, Kind::Bird, Kind::Balloon}, 4, 28, 34, {55, 45, 535, 110});
        // These left edges must match the two tents painted in the backdrop.
        for (double x0 : {30.0, 310.0}) {
            layout.beginZone();
            for (double sx = x0 + 30; sx < x0 + 235; sx += rng.real(58, 72)) {
                const Kind k = rng.pick(produce);
                const double size = rng.real(34, 42) * ObjectLibrary::info(k).scale;
                layout.placeAt({k, sx, 338 - size / 2 - 3, size, rng.pick(ObjectLibrary::palette(k)),
                                ObjectLibrary::info(k).asymmetric && rng.chance(0.5), true});
            }
        }
        layout.beginZone();
        // Crates start at 40 and are 80 wide, so starting at 80 with the same step of 105 centres
        // one item on each of the five.
        for (double x = 80; x < 560; x += 105) {
            const Kind k = rng.pick(std::vector<Kind>{Kind::Pumpkin, Kind::Apple, Kind::Orange, Kind::Pear});
            const double size = rng.real(34, 40) * ObjectLibrary::info(k).scale;
            layout.placeAt(
                {k, x, 470 - size / 2 - 3, size, rng.pick(ObjectLibrary::palette(k)), false, true});
        }
        layout.scatter({Kind::Cat, Kind::Dog, Kind::Bird}, 3, 30, 38, {55, 400, 535, 440});
        return scene;
    }
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 560, Rgb::hex(0xFFF1D6), Rgb::hex(0xF6D9A8));
        Backdrop::stripes(p, 0, 80, 40, Rgb::hex(0xFFFFFF), awningA);
        p.flat(
            [](cairo_t* cr) {
                for (double sx = 0; sx < 590; sx += 40) {
                    // Starts a new subpath for each scallop; otherwise the arcs would be joined to
                    // each other. The half turn from 0 to pi bulges downwards, since y grows down.
                    cairo_move_to(cr, sx, 80);
                    cairo_arc(cr, sx + 20, 80, 20, 0, M_PI);
                }
            },
            Rgb::hex(0xFFFFFF));
        p.stroke(line({{0, 80}, {590, 80}}), awningA.darker(0.3), 2);
        for (double y : rows) {
            p.blob(R(20, y + 8, 550, 40, 6), Rgb::hex(0xB9834F), 2.5, false);
            for (double sx = 40; sx < 560; sx += 60) {
                p.stroke(line({{sx, y + 14}, {sx, y + 42}}), Rgb::hex(0x8A5A3B), 2);
            }
        }
    };
    SceneLayout layout(scene, rng);
    layout.scatter({Kind::Balloon, Kind::Bird}, 3, 30, 34, {55, 100, 535, 125});
    for (double y : rows) {
        layout.beginZone();
        for (double sx = 60; sx < 540; sx += rng.real(62, 80)) {
            const Kind k = rng.pick(produce);
            const double size = rng.real(34, 42) * ObjectLibrary::info(k).scale;
            // Rests the item 3 above the counter top at y + 8.
            layout.placeAt({k, sx, y + 8 - size / 2 - 3, size, rng.pick(ObjectLibrary::palette(k)),
                            ObjectLibrary::info(k).asymmetric && rng.chance(0.5), true});
        }
    }
    return scene;
}

} // namespace assetgen
