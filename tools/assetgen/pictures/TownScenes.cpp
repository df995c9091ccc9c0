#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

namespace assetgen {

using namespace shapes;

namespace {
const std::vector<Rgb> kFacades = {Rgb::hex(0xF4B86A), Rgb::hex(0x9FCFE8), Rgb::hex(0xF2A0A0),
                                   Rgb::hex(0xB9D98A), Rgb::hex(0xD8B8E8), Rgb::hex(0xF6DC8A)};
}

Scene buildCity(Rng& rng) {
    Scene scene;
    scene.theme = Theme::City;
    struct Block {
        double x, w, h;
        Rgb colour;
    };
    std::vector<Block> blocks;
    double x = -10;
    while (x < 590) {
        const double w = rng.real(120, 160);
        blocks.push_back({x, w, rng.real(190, 250), rng.pick(kFacades)});
        x += w + 4;
    }
    const double kerb = 330;
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, kerb, Rgb::hex(0x8ED0F5), Rgb::hex(0xE4F5FF));
        for (const auto& b : blocks) {
            Backdrop::building(p, b.x, kerb, b.w, b.h, b.colour);
        }
        Backdrop::band(p, kerb, kerb + 26, Rgb::hex(0xD8D4CC));
        Backdrop::band(p, kerb + 26, 560, Rgb::hex(0x6B7280));
        for (double sx = 20; sx < 590; sx += 90) {
            p.flat(R(sx, kerb + 110, 50, 8, 3), Rgb::hex(0xFFFFFF), 0.9);
        }
        Backdrop::band(p, kerb + 220, 560, Rgb::hex(0xD8D4CC));
    };
    SceneLayout layout(scene, rng);
    for (const auto& b : blocks) {
        for (int row = 0; row < 2; ++row) {
            for (double wx = b.x + 30; wx < b.x + b.w - 20; wx += 60) {
                Item w{Kind::Window, wx + 8, kerb - b.h + 55 + row * 80, 44, Rgb::hex(0xFFFFFF), false, true};
                if (rng.chance(0.8)) {
                    layout.placeAt(w);
                }
            }
        }
    }
    layout.scatter({Kind::Bird, Kind::Balloon, Kind::Cloud}, 3, 26, 32, {55, 40, 535, 80});
    layout.scatter({Kind::Hydrant, Kind::Cat, Kind::PotPlant}, 4, 34, 40, {55, kerb - 12, 535, kerb + 6});
    layout.scatter({Kind::Car}, 5, 36, 42, {55, kerb + 60, 535, kerb + 170});
    layout.scatter({Kind::Ball, Kind::Balloon, Kind::Cat, Kind::Hydrant}, 4, 32, 38,
                   {55, kerb + 195, 535, 505});
    return scene;
}

Scene buildMarket(Rng& rng) {
    Scene scene;
    scene.theme = Theme::Market;
    const Rgb awningA =
        rng.pick(std::vector<Rgb>{Rgb::hex(0xE8524A), Rgb::hex(0x4DA3E0), Rgb::hex(0x5FB85A)});
    const double rows[3] = {200, 340, 480};
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 560, Rgb::hex(0xFFF1D6), Rgb::hex(0xF6D9A8));
        Backdrop::stripes(p, 0, 80, 40, Rgb::hex(0xFFFFFF), awningA);
        p.flat(
            [](cairo_t* cr) {
                for (double sx = 0; sx < 590; sx += 40) {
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
    const std::vector<Kind> produce = {Kind::Apple,  Kind::Pear,       Kind::Orange, Kind::Banana,
                                       Kind::Carrot, Kind::Strawberry, Kind::Cherry, Kind::Pumpkin,
                                       Kind::Jar,    Kind::Cupcake};
    layout.scatter({Kind::Balloon, Kind::Bird}, 3, 30, 34, {55, 100, 535, 125});
    for (double y : rows) {
        for (double sx = 60; sx < 540; sx += rng.real(62, 80)) {
            const Kind k = rng.pick(produce);
            const double size = rng.real(34, 42);
            layout.placeAt({k, sx, y + 8 - size / 2 - 3, size, rng.pick(ObjectLibrary::palette(k)),
                            ObjectLibrary::info(k).asymmetric && rng.chance(0.5), true});
        }
    }
    return scene;
}

} // namespace assetgen
