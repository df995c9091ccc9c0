/*
 * Builds playground scenes in two forms, one with a slide, swings and a sandpit, the other with a
 * climbing dome and a seesaw. The random choices for the scenery are made first and copied into
 * the backdrop function, which runs later, once for each rendering, and so paints the same scenery
 * in both pictures of a pair. The layout then fills the scene with objects in boxes chosen to suit
 * that scenery. Positions are shared between the drawing and the boxes, so moving one calls for
 * moving the other.
 */
#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

#include <cmath>

namespace assetgen {

using namespace shapes;

namespace {

const Rgb kGrass = Rgb::hex(0x8ED36A);

void slide(Painter& p, double x, double base, const Rgb& colour) {
    const Rgb metal = Rgb::hex(0x9AA3AE);
    p.stroke(line({{x, base}, {x, base - 150}}), metal, 6);
    p.stroke(line({{x + 30, base}, {x + 30, base - 150}}), metal, 6);
    // Gives six rungs, from base - 20 up to base - 145; the next step, base - 170, would lie above
    // the posts.
    for (double y = base - 20; y > base - 150; y -= 25) {
        p.stroke(line({{x, y}, {x + 30, y}}), metal, 4);
    }
    p.blob(
        [=](cairo_t* cr) {
            // Runs down the upper edge of the chute and back up the lower one, which leaves a band
            // 14 units thick at both ends.
            cairo_move_to(cr, x + 26, base - 150);
            cairo_line_to(cr, x + 44, base - 150);
            cairo_curve_to(cr, x + 90, base - 60, x + 130, base - 10, x + 170, base - 8);
            cairo_line_to(cr, x + 170, base + 6);
            cairo_curve_to(cr, x + 115, base + 4, x + 70, base - 60, x + 26, base - 136);
            cairo_close_path(cr);
        },
        colour, 2.5, false);
    p.blob(R(x - 6, base - 162, 60, 14, 5), colour.darker(0.1), 2, false);
}

void swings(Painter& p, double x, double base, const Rgb& colour) {
    const Rgb metal = Rgb::hex(0x7A8494);
    p.stroke(line({{x, base}, {x + 30, base - 160}, {x + 60, base}}), metal, 6);
    p.stroke(line({{x + 160, base}, {x + 190, base - 160}, {x + 220, base}}), metal, 6);
    p.stroke(line({{x + 26, base - 160}, {x + 194, base - 160}}), metal, 7);
    // Each seat hangs on two ropes 26 apart. At offsets 70 to 96 and 130 to 156 both swings stay
    // between the tops of the frames at 30 and 190.
    for (double sx : {x + 70, x + 130}) {
        p.stroke(line({{sx, base - 158}, {sx, base - 50}}), Rgb::hex(0x5A4A3A), 2);
        p.stroke(line({{sx + 26, base - 158}, {sx + 26, base - 50}}), Rgb::hex(0x5A4A3A), 2);
        p.blob(R(sx - 4, base - 52, 34, 9, 3), colour, 2, false);
    }
}

// A seesaw resting on its pivot at (x, base), one end down.
void seesaw(Painter& p, double x, double base, const Rgb& colour) {
    p.blob(poly({{x - 22, base}, {x + 22, base}, {x, base - 34}}), Rgb::hex(0x7A8494), 2, false);
    p.blob(
        [=](cairo_t* cr) {
            // With y pointing down, a positive angle lowers the right end: 130 * sin(0.16) is
            // about 21, which leaves the lower edge of that end some 9 units above base. The
            // restore keeps the rotation from adding up, as blob runs this path several times.
            cairo_save(cr);
            cairo_translate(cr, x, base - 36);
            cairo_rotate(cr, 0.16);
            cairo_rectangle(cr, -130, -6, 260, 12);
            cairo_restore(cr);
        },
        colour, 2.5, false);
}

// A dome of climbing bars standing on base, centred at x.
void climbingDome(Painter& p, double x, double base, const Rgb& colour) {
    for (double r : {110.0, 74.0, 38.0}) {
        p.stroke([=](cairo_t* cr) { cairo_arc(cr, x, base, r, M_PI, 2 * M_PI); }, colour, 5);
    }
    // The 1e-9 keeps rounding in the repeated additions from dropping the last of the seven bars.
    // Sine is zero or negative from pi to 2 pi and y points down, so the bars rise from base.
    for (double a = M_PI; a <= 2 * M_PI + 1e-9; a += M_PI / 6) {
        p.stroke(line({{x, base}, {x + 110 * std::cos(a), base + 110 * std::sin(a)}}), colour.darker(0.15),
                 4);
    }
}

} // namespace

Scene buildPlayground(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Playground;
    // Layouts 0 and 1: a slide, swings and a sandpit. Layouts 2 and 3: a climbing dome and a seesaw on a
    // wide sandy square.
    const bool dome = style.layout >= 2;
    // Draws from rng come in a fixed order; adding or moving one changes what the later draws give
    // for the same seed.
    const bool slideLeft = rng.chance(0.5);
    const double slideX = slideLeft ? 40 : 360;
    // The two pieces take opposite sides: a slide at 40 reaches to 210, and the swings then stand
    // from 320 to 540.
    const double swingX = slideLeft ? 320 : 40;
    const Rgb slideColour =
        rng.pick(std::vector<Rgb>{Rgb::hex(0xE8524A), Rgb::hex(0xF59A2F), Rgb::hex(0x5C7CE0)});
    const auto grass = Backdrop::spots(rng, 26, 10, 330, 580, 545);
    const double treeX = rng.real(250, 340);
    scene.backdrop = [=](Painter& p) {
        // Painted from back to front, as each layer covers what lies beneath it.
        Backdrop::gradient(p, 0, 300, Rgb::hex(0x8ED0F5), Rgb::hex(0xE4F5FF));
        Backdrop::hill(p, 150, 290, 260, 60, kGrass.darker(0.1));
        Backdrop::hill(p, 470, 290, 220, 50, kGrass.darker(0.05));
        Backdrop::rollingGround(p, 280, 6, 0.4, kGrass);
        Backdrop::tree(p, treeX, 300, 190, Rgb::hex(0x5DBB4A));
        Backdrop::tufts(p, grass, kGrass.darker(0.25));
        if (dome) {
            p.blob(R(20, 330, 550, 95, 14), Rgb::hex(0xF6DFA4), 2.5, false);
            climbingDome(p, slideX + 120, 375, slideColour);
            seesaw(p, swingX + 110, 370, slideColour.mix(Rgb::hex(0x5FB85A), 0.5));
            // Leaves only the backdrop function, so the sandpit, slide and swings are not drawn
            // along with the dome.
            return;
        }
        p.blob(R(swingX + 10, 440, 210, 60, 12), Rgb::hex(0xF6DFA4), 2.5, false);
        slide(p, slideX, 340, slideColour);
        swings(p, swingX, 340, slideColour.mix(Rgb::hex(0x5FB85A), 0.5));
    };
    SceneLayout layout(scene, rng);
    layout.place(Kind::Sun, 54, {60, 50, 530, 60}, false);
    layout.scatter({Kind::Kite, Kind::Balloon, Kind::Bird, Kind::Cloud}, 5, 30, 38, {55, 50, 535, 140});
    // This box moves with the tree, reaching 50 to either side of treeX.
    layout.scatter({Kind::Bird, Kind::Apple}, 3, 24, 30, {treeX - 50, 150, treeX + 50, 210});
    // The first box belongs to the dome, which is centred at slideX + 120 with radius 110 and base
    // 375. It thus spans slideX + 10 to slideX + 230 and rises to 265, and the box leaves a margin
    // of 10 at the sides and top.
    if (dome) {
        // The dome's bars and the seesaw are scenery.
        layout.avoid({slideX, 255, slideX + 240, 380});
        // The tilted plank, centred at swingX + 110, reaches about 129 to each side and up to
        // about 307, so this box clears it by some 10 units at the sides and 7 at the top.
        layout.avoid({swingX - 30, 300, swingX + 250, 375});
        layout.scatter({Kind::Bucket, Kind::Ball, Kind::BeachBall, Kind::Teddy}, 5, 32, 40,
                       {55, 385, 535, 420});
        layout.scatter({Kind::Dog, Kind::Cat, Kind::Flower, Kind::Tulip, Kind::Bush, Kind::Duck, Kind::Ball},
                       10, 32, 42, {55, 445, 535, 505});
        return scene;
    }
    layout.scatter({Kind::Dog, Kind::Cat, Kind::Ball, Kind::BeachBall, Kind::Teddy, Kind::Bush, Kind::Duck},
                   8, 32, 42, {55, 360, 535, 430});
    layout.scatter({Kind::Bucket, Kind::Ball, Kind::Flower, Kind::Tulip, Kind::Dog, Kind::Teddy}, 8, 32, 40,
                   {55, 450, 535, 505});
    return scene;
}

} // namespace assetgen
