#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

namespace assetgen {

using namespace shapes;

Scene buildBeach(Rng& rng) {
    Scene scene;
    scene.theme = Theme::Beach;
    const double sea = rng.real(190, 215);
    const double shore = rng.real(285, 310);
    const double parasolX = rng.chance(0.5) ? rng.real(90, 150) : rng.real(440, 500);
    const Rgb parasol =
        rng.pick(std::vector<Rgb>{Rgb::hex(0xE8524A), Rgb::hex(0x5C7CE0), Rgb::hex(0xF27AB4)});
    const auto sand = Backdrop::spots(rng, 40, 10, shore + 20, 580, 545);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, sea, Rgb::hex(0x6FC3F0), Rgb::hex(0xD8F1FF));
        Backdrop::cloud(p, 590 - parasolX, 70, 110, Rgb::hex(0xFFFFFF));
        Backdrop::gradient(p, sea, shore + 20, Rgb::hex(0x3FA7D9), Rgb::hex(0x7FD3E8));
        Backdrop::waves(p, sea + 30, 3, 60, Rgb::hex(0xFFFFFF));
        Backdrop::waves(p, sea + 62, 3, 80, Rgb::hex(0xFFFFFF));
        Backdrop::rollingGround(p, shore, 7, 1.0, Rgb::hex(0xF6DFA4));
        Backdrop::specks(p, sand, Rgb::hex(0xE0C080), 2.2);
        p.stroke(line({{parasolX, 470}, {parasolX + 10, 330}}), Rgb::hex(0x9A6A43), 5);
        p.blob(
            [=](cairo_t* cr) {
                cairo_move_to(cr, parasolX - 95, 345);
                cairo_curve_to(cr, parasolX - 80, 260, parasolX + 100, 250, parasolX + 115, 325);
                cairo_close_path(cr);
            },
            parasol, 2.5, false);
        p.blob(R(parasolX - 70, 455, 150, 26, 8), Rgb::hex(0x7FD3E8), 2, false);
    };
    SceneLayout layout(scene, rng);
    layout.place(Kind::Sun, 56, {60, 50, 530, 60}, false);
    layout.scatter({Kind::Bird, Kind::Cloud}, 3, 26, 32, {55, 50, 535, sea - 30});
    layout.scatter({Kind::Boat, Kind::Duck, Kind::BeachBall}, 4, 34, 42, {55, sea + 30, 535, shore - 30});
    layout.scatter({Kind::Shell, Kind::Starfish, Kind::Crab, Kind::Bucket, Kind::BeachBall, Kind::Shell}, 15,
                   32, 42, {55, shore + 25, 535, 505});
    return scene;
}

Scene buildUnderwater(Rng& rng) {
    Scene scene;
    scene.theme = Theme::Underwater;
    const double floor = rng.real(420, 450);
    std::vector<std::pair<double, double>> corals;
    for (int i = 0; i < 4; ++i) {
        corals.push_back({rng.real(20, 570), rng.real(60, 110)});
    }
    const auto sand = Backdrop::spots(rng, 30, 10, floor + 20, 580, 545);
    const auto glints = Backdrop::spots(rng, 18, 10, 20, 580, floor - 40);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 560, Rgb::hex(0x4FC3E8), Rgb::hex(0x1F6FA8));
        Backdrop::specks(p, glints, Rgb::hex(0xDFF6FF), 2.5);
        for (int i = 0; i < 4; ++i) {
            p.flat(poly({{80.0 + i * 140, 0},
                         {130.0 + i * 140, 0},
                         {60.0 + i * 150, 420},
                         {20.0 + i * 150, 420}}),
                   Rgb::hex(0xFFFFFF), 0.07);
        }
        Backdrop::rollingGround(p, floor, 10, 2.0, Rgb::hex(0xE9D29A));
        Backdrop::specks(p, sand, Rgb::hex(0xC9AE72), 2.2);
        for (auto [x, h] : corals) {
            p.blob(
                [=](cairo_t* cr) {
                    Painter::roundRect(cr, x - 9, floor - h, 18, h + 20, 9);
                    Painter::roundRect(cr, x - 32, floor - h * 0.6, 14, h * 0.6 + 20, 7);
                    Painter::roundRect(cr, x + 18, floor - h * 0.75, 14, h * 0.75 + 20, 7);
                    Painter::roundRect(cr, x - 32, floor - 14, 64, 22, 8);
                },
                Rgb::hex(0xF27A8A), 2, false);
        }
    };
    SceneLayout layout(scene, rng);
    layout.scatter({Kind::Fish, Kind::Fish, Kind::Bubbles}, 14, 30, 42, {55, 50, 535, floor - 70});
    layout.scatter({Kind::Seaweed}, 3, 44, 56, {55, floor - 30, 535, floor - 10});
    layout.scatter({Kind::Starfish, Kind::Shell, Kind::Crab, Kind::Rock}, 9, 30, 40,
                   {55, floor + 5, 535, 505});
    return scene;
}

} // namespace assetgen
