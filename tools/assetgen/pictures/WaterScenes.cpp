/*
 * Builds beach, underwater and pond scenes, each with two variants chosen by whether style.layout
 * is at least 2. A builder fixes its random geometry first, stores a closure that paints it, and
 * then places objects through a SceneLayout. Painted scenery that objects must not cover is
 * reserved with avoid before the scatter calls that could reach it, so those calls can't be
 * reordered freely. The reserved and scattered rectangles are derived from the same variables the
 * closure paints with, given as left, top, right, bottom.
 */
#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

using namespace shapes;

Scene buildBeach(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Beach;
    // Layouts 0 and 1: a parasol and towel on the sand. Layouts 2 and 3: a wooden pier out into the sea and
    // a sandcastle.
    const bool pier = style.layout >= 2;
    // sea is the horizon where the water begins and shore is where the sand begins. The gap
    // between them ranges from 70 to 120.
    const double sea = rng.real(190, 215);
    const double shore = rng.real(285, 310);
    // Picks a side of the beach. The pier variant uses the same value for the pier, and 590 -
    // parasolX mirrors it for the cloud and the sandcastle: 120 puts those at 470.
    const double parasolX = rng.chance(0.5) ? rng.real(90, 150) : rng.real(440, 500);
    const Rgb parasol =
        rng.pick(std::vector<Rgb>{Rgb::hex(0xE8524A), Rgb::hex(0x5C7CE0), Rgb::hex(0xF27AB4)});
    // The specks are drawn here and not in the closure, so they stay in place however often the
    // backdrop is painted.
    const auto sand = Backdrop::spots(rng, 40, 10, shore + 20, 580, 545);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, sea, Rgb::hex(0x6FC3F0), Rgb::hex(0xD8F1FF));
        Backdrop::cloud(p, 590 - parasolX, 70, 110, Rgb::hex(0xFFFFFF));
        // The water runs 20 past the shore line, beneath the sand painted later, so that no gap
        // opens along the sand's edge.
        Backdrop::gradient(p, sea, shore + 20, Rgb::hex(0x3FA7D9), Rgb::hex(0x7FD3E8));
        Backdrop::waves(p, sea + 30, 3, 60, Rgb::hex(0xFFFFFF));
        Backdrop::waves(p, sea + 62, 3, 80, Rgb::hex(0xFFFFFF));
        Backdrop::rollingGround(p, shore, 7, 1.0, Rgb::hex(0xF6DFA4));
        Backdrop::specks(p, sand, Rgb::hex(0xE0C080), 2.2);
        if (pier) {
            const Rgb wood = Rgb::hex(0xB98A5A);
            const double x0 = parasolX - 40;
            // Three posts, at 8, 36 and 64 from the pier's left edge. They end at shore + 30 and
            // the deck painted over them ends at shore + 20, so only their lowest 10 units show.
            for (double px = x0 + 8; px < x0 + 80; px += 28) {
                p.blob(R(px, sea + 30, 10, shore - sea, 3), wood.darker(0.25), 1.5, false);
            }
            p.blob(R(x0, sea + 10, 90, shore - sea + 10, 3), wood, 2.5, false);
            for (double py = sea + 22; py < shore + 15; py += 14) {
                p.stroke(line({{x0 + 4, py}, {x0 + 86, py}}), wood.darker(0.2), 1.5);
            }
            const double cx = 590 - parasolX;
            p.blob(R(cx - 60, 420, 120, 50, 4), Rgb::hex(0xE8C98A), 2.5, false);
            // The three blocks sit flush with both ends of the 120 wide wall and overlap its top
            // by 5, leaving no gap.
            for (double tx : {cx - 60, cx - 10, cx + 40}) {
                p.blob(R(tx, 385, 20, 40, 3), Rgb::hex(0xE8C98A), 2, false);
            }
            p.blob(R(cx - 10, 440, 20, 30, 10), Rgb::hex(0xB9955A), 1.5, false);
            // Leaves only the closure; the parasol and towel below belong to the other variant.
            return;
        }
        p.stroke(line({{parasolX, 470}, {parasolX + 10, 330}}), Rgb::hex(0x9A6A43), 5);
        p.blob(
            [=](cairo_t* cr) {
                cairo_move_to(cr, parasolX - 95, 345);
                cairo_curve_to(cr, parasolX - 80, 260, parasolX + 100, 250, parasolX + 115, 325);
                cairo_close_path(cr);
            },
            parasol, 2.5, false);
        // Painted after the pole, so the towel covers the pole's foot at y = 470.
        p.blob(R(parasolX - 70, 455, 150, 26, 8), Rgb::hex(0x7FD3E8), 2, false);
    };
    SceneLayout layout(scene, rng);
    // The sun, birds and clouds stay clear of the painted cloud; nothing rests on the parasol's canopy or
    // leans on its pole.
    layout.avoid({590 - parasolX - 70, 30, 590 - parasolX + 70, 105});
    layout.place(Kind::Sun, 56, {60, 50, 530, 60}, false);
    layout.scatter({Kind::Bird, Kind::Cloud}, 3, 26, 32, {55, 50, 535, sea - 30});
    if (pier) {
        // The deck spans parasolX - 40 to parasolX + 50; the rectangle adds 4 on either side. The
        // sandcastle below gets the same side margin.
        layout.avoid({parasolX - 44, sea, parasolX + 54, shore + 25});
        layout.avoid({590 - parasolX - 64, 380, 590 - parasolX + 64, 472});
    } else {
        // Canopy and pole are reserved separately, as a single box around both would also block
        // the open sand beside the pole. The towel is not reserved, so objects may lie on it.
        layout.avoid({parasolX - 100, 250, parasolX + 120, 350});
        layout.avoid({parasolX - 8, 350, parasolX + 18, 470});
    }
    // The usable water shrinks with the drawn heights: sea 190 and shore 310 leave a band 60 high,
    // sea 215 and shore 285 only 10.
    layout.scatter({Kind::Boat, Kind::Duck, Kind::BeachBall}, 4, 34, 42, {55, sea + 30, 535, shore - 30});
    layout.scatter({Kind::Shell, Kind::Starfish, Kind::Crab, Kind::Bucket, Kind::BeachBall, Kind::Shell}, 15,
                   32, 42, {55, shore + 25, 535, 505});
    return scene;
}

Scene buildUnderwater(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Underwater;
    // Layouts 0 and 1: a low sea floor with corals. Layouts 2 and 3: a wide sandbank with a sunken ship
    // lying on one side.
    const bool wreck = style.layout >= 2;
    const double floor = wreck ? rng.real(360, 380) : rng.real(420, 450);
    const double wreckX = rng.chance(0.5) ? 130 : 460;
    std::vector<std::pair<double, double>> corals;
    // Each pair is an x position and a height. They are drawn for the wreck variant too, though
    // only the other one paints them, so the draws that follow keep their place in the sequence.
    for (int i = 0; i < 4; ++i) {
        corals.push_back({rng.real(20, 570), rng.real(60, 110)});
    }
    const auto sand = Backdrop::spots(rng, 30, 10, floor + 20, 580, 545);
    const auto glints = Backdrop::spots(rng, 18, 10, 20, 580, floor - 40);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 560, Rgb::hex(0x4FC3E8), Rgb::hex(0x1F6FA8));
        Backdrop::specks(p, glints, Rgb::hex(0xDFF6FF), 2.5);
        for (int i = 0; i < 4; ++i) {
            // Corners run around the outline, top left to top right and then bottom right to
            // bottom left, so the shaft does not cross itself.
            p.flat(poly({{80.0 + i * 140, 0},
                         {130.0 + i * 140, 0},
                         {60.0 + i * 150, 420},
                         {20.0 + i * 150, 420}}),
                   Rgb::hex(0xFFFFFF), 0.07);
        }
        Backdrop::rollingGround(p, floor, 10, 2.0, Rgb::hex(0xE9D29A));
        Backdrop::specks(p, sand, Rgb::hex(0xC9AE72), 2.2);
        if (wreck) {
            const Rgb wood = Rgb::hex(0x7A5A45);
            cairo_save(p.cr());
            // The ship is drawn around its own origin, 10 below the sea floor line, and tilted
            // about that point. 295 is half the picture width, so the sign of the tilt follows the
            // side the wreck lies on.
            cairo_translate(p.cr(), wreckX, floor + 10);
            cairo_rotate(p.cr(), wreckX < 295 ? -0.18 : 0.18);
            // The mast goes first, so the hull hides its foot.
            p.stroke(line({{10, -40}, {30, -170}}), wood.darker(0.2), 6);
            p.blob(
                [](cairo_t* cr) {
                    cairo_move_to(cr, -110, -50);
                    cairo_line_to(cr, 110, -50);
                    cairo_curve_to(cr, 100, 0, 60, 20, 0, 20);
                    cairo_line_to(cr, -70, 20);
                    cairo_curve_to(cr, -100, 10, -110, -20, -110, -50);
                    cairo_close_path(cr);
                },
                wood, 2.5, false);
            for (double x = -80; x <= 70; x += 50) {
                p.blob(C(x, -22, 9), Rgb::hex(0x2A4A6A), 1.5, false);
            }
            // Must run before the return, or the shift and tilt would carry over to whatever is
            // painted next.
            cairo_restore(p.cr());
            return;
        }
        for (const auto& coral : corals) {
            const double x = coral.first;
            const double h = coral.second;
            p.blob(
                [=](cairo_t* cr) {
                    // Stem and arms get different heights but all end at floor + 20, rooted in the
                    // sand. For h = 100 the tops are 100, 60 and 75 above the floor.
                    Painter::roundRect(cr, x - 9, floor - h, 18, h + 20, 9);
                    Painter::roundRect(cr, x - 32, floor - h * 0.6, 14, h * 0.6 + 20, 7);
                    Painter::roundRect(cr, x + 18, floor - h * 0.75, 14, h * 0.75 + 20, 7);
                    Painter::roundRect(cr, x - 32, floor - 14, 64, 22, 8);
                },
                Rgb::hex(0xF27A8A), 2, false);
        }
    };
    SceneLayout layout(scene, rng);
    if (wreck) {
        // The hull and its mast are scenery.
        layout.avoid({wreckX - 125, floor - 200, wreckX + 125, floor + 35});
    }
    layout.scatter({Kind::Fish, Kind::Fish, Kind::Bubbles}, 14, 30, 42, {55, 50, 535, floor - 70});
    layout.scatter({Kind::Seaweed}, 3, 44, 56, {55, floor - 30, 535, floor - 10});
    // The wreck variant's higher floor leaves a strip of sand 120 to 140 deep instead of 50 to 80,
    // so it takes more objects.
    layout.scatter({Kind::Starfish, Kind::Shell, Kind::Crab, Kind::Rock}, wreck ? 14 : 9, 30, 40,
                   {55, floor + 5, 535, 505});
    return scene;
}

Scene buildPond(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Pond;
    // Layouts 0 and 1: a wide pond across the middle between two trees. Layouts 2 and 3: a smaller pond to
    // one side and a big tree over a wide bank on the other.
    const bool side = style.layout >= 2;
    const double cx = side ? rng.real(185, 215) : rng.real(270, 320);
    const double cy = side ? rng.real(330, 350) : rng.real(320, 335);
    const double rx = side ? 150 : 215;
    const double ry = side ? 78 : 88;
    const auto grass = Backdrop::spots(rng, 30, 10, 230, 580, 545);
    std::vector<double> reeds;
    for (int i = 0; i < 7; ++i) {
        // Keeps reeds 25 inside the pond's ends, so the root taken in the closure stays positive;
        // the max there guards against NaN if this margin is ever changed.
        reeds.push_back(rng.real(cx - rx + 25, cx + rx - 25));
    }
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 240, Rgb::hex(0x8ED0F5), Rgb::hex(0xE4F5FF));
        if (side) {
            Backdrop::hill(p, 150, 240, 220, 60, Rgb::hex(0x7CC95E));
        } else {
            Backdrop::tree(p, 70, 250, 200, Rgb::hex(0x4FAF5A));
            Backdrop::tree(p, 520, 250, 180, Rgb::hex(0x5DBB4A));
        }
        Backdrop::rollingGround(p, 225, 6, 1.2, Rgb::hex(0x8ED36A));
        if (side) {
            // Unlike the distant trees, which the ground overlaps, this one stands on the near
            // bank and so follows the ground.
            Backdrop::tree(p, 470, 330, 250, Rgb::hex(0x4FAF5A));
        }
        Backdrop::tufts(p, grass, Rgb::hex(0x5E9E48));
        p.blob(E(cx, cy, rx, ry), Rgb::hex(0x5CB8E6), 3, false);
        p.flat(E(cx - 40, cy - 28, 130, 34), Rgb::hex(0xFFFFFF), 0.18);
        for (double x : reeds) {
            // Solves the ellipse for its far edge at x and goes 40 higher. At x = cx with cy = 325
            // and ry = 88 the edge is at 237 and the tip at 197; the stem starts at 243, just
            // inside the water.
            const double top = cy - ry * std::sqrt(std::max(0.0, 1 - (x - cx) * (x - cx) / (rx * rx))) - 40;
            p.stroke(line({{x, top + 46}, {x + 3, top}}), Rgb::hex(0x4E9A3C), 3);
            p.blob(R(x - 1, top - 6, 8, 20, 4), Rgb::hex(0x9A6A43), 1.5, false);
        }
    };
    SceneLayout layout(scene, rng);
    layout.place(Kind::Sun, 54, {60, 45, 530, 55}, false);
    layout.scatter({Kind::Bird, Kind::Cloud, Kind::Butterfly, Kind::Kite}, 5, 28, 34, {55, 45, 535, 170});
    layout.scatter({Kind::LilyPad}, 4, 24, 28, {cx - rx + 75, cy - 40, cx + rx - 75, cy + 50});
    // The box's corners lie inside the ellipse. In the wide pond a corner is 150 of 215 across and
    // 45 of 88 down, and the squares of those ratios add up to about 0.75, below 1.
    layout.scatter({Kind::Duck, Kind::Duck, Kind::Frog, Kind::Boat}, side ? 4 : 6, 34, 40,
                   {cx - rx + 65, cy - 45, cx + rx - 65, cy + 45});
    if (side) {
        // Birds in the big tree's crown; its trunk stays clear.
        layout.scatter({Kind::Bird}, 3, 24, 30, {420, 130, 520, 200});
        // Has to precede the bank scatters, since the right bank's rectangle crosses the trunk.
        layout.avoid({440, 200, 500, 330});
    }
    // The banks: below the pond and beside it, never on the water.
    const std::vector<Kind> bank = {Kind::Frog,  Kind::Flower, Kind::Tulip, Kind::Mushroom,
                                    Kind::Snail, Kind::Dog,    Kind::Rock,  Kind::Bee};
    layout.scatter(bank, 10, 32, 40, {55, cy + ry + 22, 535, 505});
    layout.scatter(bank, 2, 30, 36, {55, 255, cx - rx - 20, cy + 40});
    layout.scatter(bank, 2, 30, 36, {cx + rx + 20, 255, 535, cy + 40});
    return scene;
}

} // namespace assetgen
