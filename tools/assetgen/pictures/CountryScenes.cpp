/*
 * Builds four country scenes: meadow, farm, garden and forest. Each builder first draws its random
 * positions and colours, then stores a backdrop function that holds copies of them, and finally
 * uses SceneLayout to put the objects on top. Both halves work from the same numbers, so apples
 * meet their tree and windows their wall, and a coordinate changed in one half must be changed in
 * the other. Style layouts 2 and up select the second variant of a scene. The order of the random
 * calls shapes the result, so inserting or moving one changes what a given seed produces.
 */
#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

#include <cmath>

namespace assetgen {

using namespace shapes;

namespace {

const std::vector<Rgb> kGrass = {Rgb::hex(0x8ED36A), Rgb::hex(0x7CC95E), Rgb::hex(0x9BD97A)};
const std::vector<Rgb> kSkyTop = {Rgb::hex(0x7EC8F2), Rgb::hex(0x8FD0F5), Rgb::hex(0x9AC4F0)};
const std::vector<Rgb> kCrowns = {Rgb::hex(0x5DBB4A), Rgb::hex(0x6CC24A), Rgb::hex(0x4FAF5A)};

// Two cloud positions are drawn, one left and one right. The meadow paints the first and the farm
// the second, while the garden uses just the colours.
struct Sky {
    Rgb top;
    Rgb bottom;
    double cloudX[2];
    double cloudY[2];
};

Sky randomSky(Rng& rng) {
    // Braced initialisers are evaluated from left to right, so these random calls have a fixed
    // order; the same calls as function arguments would not.
    Sky s{rng.pick(kSkyTop),
          Rgb::hex(0xE4F5FF),
          {rng.real(60, 250), rng.real(340, 520)},
          {rng.real(50, 90), rng.real(60, 110)}};
    return s;
}

// Apples, birds or similar spread over the crown of a backdrop tree at (x, base) of height h.
void fillCrown(SceneLayout& layout, double x, double base, double h, Kind kind, int count) {
    // These repeat the crown centre and radius of Backdrop::tree. For base 360 and h 260, cy is
    // 198.8 and r is 78.
    const double cy = base - h * 0.62;
    const double r = h * 0.3;
    // The box is smaller than the crown, which keeps objects off its rim: here it runs from about
    // y = 152 to 238, while the leaves span about 109 to 277.
    layout.scatter({kind}, count, 24, 30, {x - r * 0.9, cy - r * 0.6, x + r * 0.9, cy + r * 0.5});
}

} // namespace

// The horizon is the reference for nearly everything on the ground, in the backdrop and in the
// object areas alike, so moving it moves the whole meadow. The values for the tree and the path
// are both drawn whichever variant is chosen, so the calls run in the same sequence for either.
Scene buildMeadow(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Meadow;
    // Layouts 0 and 1: a big apple tree on a low horizon. Layouts 2 and 3: a high horizon with a fenced
    // pasture behind a path, and no tree.
    const bool pasture = style.layout >= 2;
    const Sky sky = randomSky(rng);
    const double horizon = pasture ? rng.real(215, 235) : rng.real(270, 300);
    const Rgb grass = rng.pick(kGrass);
    const double hillX = rng.real(80, 500);
    const double treeX = rng.chance(0.5) ? rng.real(90, 170) : rng.real(420, 500);
    const double treeH = rng.real(220, 250);
    const double phase = rng.real(0, 6);
    const Rgb crown = rng.pick(kCrowns);
    const double pathX = rng.real(220, 370);
    // The spots are fixed here rather than inside the backdrop function, so painting the backdrop
    // again gives the same grass.
    const auto grassSpots = Backdrop::spots(rng, 30, 10, horizon + 30, 580, 540);
    // The function is kept in the scene and runs after this builder has returned, so it must
    // capture by value; references to these locals would dangle.
    scene.backdrop = [=](Painter& p) {
        // The sky continues 40 pixels below the horizon because the ground's edge rolls 10 pixels
        // up and down, and its dips would otherwise show unpainted picture.
        Backdrop::gradient(p, 0, horizon + 40, sky.top, sky.bottom);
        Backdrop::cloud(p, sky.cloudX[0], sky.cloudY[0], 120, Rgb::hex(0xFFFFFF));
        Backdrop::hill(p, hillX, horizon + 30, 230, 110, grass.darker(0.12));
        // The second hill mirrors the first about the middle of the 590-pixel width: hillX = 80
        // puts it at 510.
        Backdrop::hill(p, 590 - hillX, horizon + 30, 200, 80, grass.darker(0.06));
        Backdrop::rollingGround(p, horizon, 10, phase, grass);
        Backdrop::tufts(p, grassSpots, grass.darker(0.25));
        if (pasture) {
            // The path begins 24 pixels wide at the foot of the fence and widens to 120 at y =
            // 560, which gives depth. The fence is painted afterwards and crosses its far end.
            p.flat(
                [=](cairo_t* cr) {
                    cairo_move_to(cr, pathX - 12, horizon + 95);
                    cairo_curve_to(cr, pathX - 80, horizon + 160, pathX + 60, horizon + 220, pathX - 70, 560);
                    cairo_line_to(cr, pathX + 50, 560);
                    cairo_curve_to(cr, pathX + 140, horizon + 220, pathX, horizon + 160, pathX + 12,
                                   horizon + 95);
                    cairo_close_path(cr);
                },
                Rgb::hex(0xE8D3A8));
            Backdrop::fence(p, 0, 590, horizon + 95, 38, Rgb::hex(0xF4E3C4));
        } else {
            Backdrop::tree(p, treeX, horizon + 110, treeH, crown);
        }
    };
    SceneLayout layout(scene, rng);
    layout.place(Kind::Sun, rng.real(56, 66), {60, 50, 530, 70}, false);
    if (pasture) {
        layout.scatter({Kind::Cloud}, 3, 28, 34, {60, 50, 530, 130});
        layout.scatter({Kind::Bird, Kind::Butterfly}, 3, 28, 34, {60, 100, 530, horizon - 30});
        // The sheep stay behind the fence: this area ends at horizon + 60, while the fence stands
        // at horizon + 95.
        layout.scatter({Kind::Sheep, Kind::Sheep, Kind::Bush}, 5, 36, 42,
                       {70, horizon + 15, 520, horizon + 60});
        // The path has to be reserved before the flowers are scattered, since they are placed by
        // the next call.
        layout.avoid({pathX - 40, horizon + 100, pathX + 40, 560});
        layout.scatter({Kind::Flower, Kind::Tulip, Kind::Mushroom, Kind::Snail, Kind::Ladybug, Kind::Bee,
                        Kind::Rock, Kind::Butterfly},
                       18, 32, 44, {55, horizon + 130, 535, 505});
        return scene;
    }
    // The position, base and height must equal those given to Backdrop::tree above, or the apples
    // would hang in the air.
    fillCrown(layout, treeX, horizon + 110, treeH, Kind::Apple, 4);
    layout.scatter({Kind::Cloud}, 3, 28, 34, {60, 50, 530, 150});
    layout.scatter({Kind::Bird, Kind::Butterfly}, 4, 28, 34, {60, 110, 530, 230});
    layout.scatter({Kind::Sheep}, 2, 40, 46, {70, horizon + 20, 520, horizon + 80});
    layout.scatter({Kind::Bush}, 2, 34, 40, {70, horizon + 10, 520, horizon + 60});
    layout.scatter(
        {Kind::Flower, Kind::Tulip, Kind::Mushroom, Kind::Snail, Kind::Ladybug, Kind::Bee, Kind::Rock}, 16,
        32, 44, {55, horizon + 40, 535, 500});
    return scene;
}

// barnX is the centre of the barn or the windmill, whichever is drawn. The hill and the haystacks
// sit at 590 - barnX, on the opposite side, so the big pieces balance. Down the picture, the order
// is fence at horizon + 95, grass, then the ploughed field from horizon + 150.
Scene buildFarm(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Farm;
    // Layouts 0 and 1: a big barn by the fence. Layouts 2 and 3: a windmill and haystacks far off across
    // a wider field.
    const bool windmill = style.layout >= 2;
    const Sky sky = randomSky(rng);
    const double horizon = rng.real(255, 285);
    const Rgb grass = rng.pick(kGrass);
    const bool barnLeft = rng.chance(0.5);
    const double barnX = barnLeft ? rng.real(140, 180) : rng.real(410, 450);
    const Rgb barn = rng.pick(std::vector<Rgb>{Rgb::hex(0xD9534A), Rgb::hex(0xC8483F), Rgb::hex(0xE0705A)});
    const Rgb fenceColour = Rgb::hex(0xF4E3C4);
    const double phase = rng.real(0, 6);
    // The tufts are limited to the strip between the fence's foot and the start of the field, so
    // none grow out of the ploughed soil.
    const auto grassSpots = Backdrop::spots(rng, 14, 10, horizon + 100, 580, horizon + 140);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, horizon + 40, sky.top, sky.bottom);
        Backdrop::cloud(p, sky.cloudX[1], sky.cloudY[1], 110, Rgb::hex(0xFFFFFF));
        Backdrop::hill(p, 590 - barnX, horizon + 20, 260, 70, grass.darker(0.1));
        Backdrop::rollingGround(p, horizon, 6, phase, grass);
        if (windmill) {
            const double mx = barnX;
            const double top = horizon - 150;
            // The tower tapers from 68 pixels at the foot to 40 at the top and is 180 tall. The
            // cap comes later and covers its upper edge.
            p.blob(poly({{mx - 34, horizon + 30}, {mx + 34, horizon + 30}, {mx + 20, top}, {mx - 20, top}}),
                   Rgb::hex(0xF2E6D0), 2.5, false);
            p.blob(R(mx - 10, horizon - 5, 20, 35, 8), Rgb::hex(0x8A5A3B), 2, false);
            p.blob(poly({{mx - 28, top + 4}, {mx + 28, top + 4}, {mx, top - 30}}), barn, 2, false);
            for (int i = 0; i < 4; ++i) {
                // Sails are a quarter turn apart, and the 0.4 radian start, about 23 degrees,
                // keeps them from standing as an upright cross.
                const double a = 0.4 + i * M_PI / 2;
                p.stroke(line({{mx, top - 6}, {mx + 95 * std::cos(a), top - 6 + 95 * std::sin(a)}}),
                         Rgb::hex(0x7A5A3A), 5);
                p.blob(
                    [=](cairo_t* cr) {
                        // Cairo transforms points as they are added to a path, so the cloth keeps
                        // its rotation after the restore, and the transform is back to normal
                        // before the shape is painted. The cloth runs from 25 to 93 along the
                        // 95-pixel arm and lies to one side of it.
                        cairo_save(cr);
                        cairo_translate(cr, mx, top - 6);
                        cairo_rotate(cr, a);
                        cairo_rectangle(cr, 25, 2, 68, 18);
                        cairo_restore(cr);
                    },
                    Rgb::hex(0xFFFDF7), 1.5, false);
            }
            // The hub comes last to cover the point where the four arms meet.
            p.flat(C(mx, top - 6, 7), Rgb::hex(0x5A4A3A));
            // With barnX = 160 the haystacks are centred at 370 and 480, each 76 wide at the foot.
            for (double hx : {590 - barnX - 60, 590 - barnX + 50}) {
                p.blob(
                    [=](cairo_t* cr) {
                        cairo_move_to(cr, hx - 38, horizon + 38);
                        cairo_curve_to(cr, hx - 36, horizon - 22, hx + 36, horizon - 22, hx + 38,
                                       horizon + 38);
                        cairo_close_path(cr);
                    },
                    Rgb::hex(0xE8C35A), 2, false);
            }
        } else {
            Backdrop::house(p, barnX, horizon + 40, 190, 150, barn, Rgb::hex(0x8A4B3A));
        }
        Backdrop::fence(p, 0, 590, horizon + 95, 44, fenceColour);
        Backdrop::tufts(p, grassSpots, grass.darker(0.25));
        Backdrop::band(p, horizon + 150, 560, grass.mix(Rgb::hex(0xC9A86A), 0.35));
        // Five furrows, 6 pixels high and 22 apart, start at horizon + 170. The last ends at
        // horizon + 264, at most 549, so they stay inside the field that ends at 560.
        for (int i = 0; i < 5; ++i) {
            Backdrop::band(p, horizon + 170 + i * 22, horizon + 176 + i * 22,
                           grass.mix(Rgb::hex(0xA8844A), 0.45));
        }
    };
    SceneLayout layout(scene, rng);
    // The reserved areas come before the birds and clouds are scattered. The hub is at horizon -
    // 156 and the arms are 95 long, so the sails reach up to horizon - 251 and sideways to 95,
    // just inside the first box.
    if (windmill) {
        // The sails and haystacks are scenery; birds and clouds keep off them.
        layout.avoid({barnX - 100, horizon - 260, barnX + 100, horizon + 30});
        // The haystacks reach from 98 left to 88 right of 590 - barnX, which this box rounds
        // outwards.
        layout.avoid({590 - barnX - 100, horizon - 25, 590 - barnX + 90, horizon + 38});
    } else {
        // Equal minimum and maximum coordinates pin the window to one point. The barn's wall is 95
        // pixels wide to either side and starts at horizon - 110, so both windows fit on it.
        layout.place(Kind::Window, 44, {barnX - 45, horizon - 70, barnX - 45, horizon - 70},
                     Rgb::hex(0xFFFFFF));
        layout.place(Kind::Window, 44, {barnX + 45, horizon - 70, barnX + 45, horizon - 70},
                     Rgb::hex(0xFFFFFF));
    }
    layout.place(Kind::Sun, rng.real(54, 62), {60, 50, 530, 60}, false);
    layout.scatter({Kind::Cloud, Kind::Bird}, 5, 26, 34, {60, 50, 530, 170});
    layout.scatter({Kind::Chicken, Kind::Pig, Kind::Sheep, Kind::Duck, Kind::Cat}, 7, 38, 46,
                   {60, horizon + 40, 530, horizon + 130});
    // Crops start at horizon + 160, just inside the field, while the animals above stop at horizon
    // + 130 on the grass.
    layout.scatter({Kind::Pumpkin, Kind::Carrot, Kind::Chicken, Kind::Mushroom, Kind::Flower}, 10, 32, 42,
                   {60, horizon + 160, 530, 500});
    return scene;
}

// The horizon is fixed at y = 300 in this scene, so most heights are plain numbers. houseX centres
// the house or the greenhouse, and the objects placed afterwards rely on the same value.
Scene buildGarden(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Garden;
    // Layouts 0 and 1: a house with a path through its front garden. Layouts 2 and 3: a vegetable plot
    // with a greenhouse and three dug beds.
    const bool plot = style.layout >= 2;
    const Sky sky = randomSky(rng);
    const double houseX = rng.real(200, 390);
    const Rgb wall = rng.pick(std::vector<Rgb>{Rgb::hex(0xF6E2B3), Rgb::hex(0xCFE6F2), Rgb::hex(0xF7D0C4)});
    const Rgb roof = rng.pick(std::vector<Rgb>{Rgb::hex(0xC8584A), Rgb::hex(0x5C7CC0), Rgb::hex(0x8A6A9A)});
    const Rgb grass = rng.pick(kGrass);
    const Rgb path = Rgb::hex(0xE8D3A8);
    const auto grassSpots = Backdrop::spots(rng, 26, 10, 370, 580, 545);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 330, sky.top, sky.bottom);
        // The tree takes the side away from the house: left of the middle, 295, it goes to x =
        // 520, otherwise to 70. Its foot at 320 disappears behind the grass, which is painted
        // later from 300.
        Backdrop::tree(p, houseX < 295 ? 520 : 70, 320, 200, Rgb::hex(0x5DBB4A));
        if (plot) {
            Backdrop::band(p, 300, 560, grass);
            const double gx = houseX - 110;
            p.blob(R(gx, 190, 220, 120, 4), Rgb::hex(0xD8F0F5), 2.5, false);
            p.blob(poly({{gx - 6, 192}, {gx + 226, 192}, {gx + 110, 140}}), Rgb::hex(0xC8E8EF), 2.5, false);
            // Glazing bars every 44 pixels divide the 220-pixel wall into five panes.
            for (double x = gx + 44; x < gx + 220; x += 44) {
                p.stroke(line({{x, 190}, {x, 310}}), Rgb::hex(0xFFFFFF), 3);
            }
            for (double y : {365.0, 425.0, 485.0}) {
                p.blob(R(40, y, 510, 26, 10), Rgb::hex(0x9A6A43), 2, false);
            }
            Backdrop::tufts(p, grassSpots, grass.darker(0.25));
            // This leaves the backdrop function, not the builder, and so skips the house, its path
            // and the fence.
            return;
        }
        Backdrop::house(p, houseX, 310, 220, 150, wall, roof);
        // The grass follows the house and covers its lowest 10 pixels. The path then starts at
        // 310, about as wide as the door, and spreads to 180 at the bottom.
        Backdrop::band(p, 300, 560, grass);
        p.flat(
            [=](cairo_t* cr) {
                cairo_move_to(cr, houseX - 22, 310);
                cairo_line_to(cr, houseX + 22, 310);
                cairo_line_to(cr, houseX + 90, 560);
                cairo_line_to(cr, houseX - 90, 560);
                cairo_close_path(cr);
            },
            path);
        Backdrop::tufts(p, grassSpots, grass.darker(0.25));
        Backdrop::fence(p, 0, 590, 345, 40, Rgb::hex(0xFFFFFF));
    };
    SceneLayout layout(scene, rng);
    if (plot) {
        layout.place(Kind::Sun, 56, {60, 50, 530, 60}, false);
        // The box encloses the greenhouse, whose roof spans 116 pixels either side of houseX and
        // from y = 140, with the foot at 310.
        layout.avoid({houseX - 116, 135, houseX + 116, 312});
        layout.scatter({Kind::Cloud, Kind::Bird, Kind::Butterfly, Kind::Bee}, 5, 28, 34, {55, 50, 535, 130});
        // Vegetables stand in the beds, the rest on the grass between them.
        for (double y : {365.0, 425.0, 485.0}) {
            layout.beginZone();
            // The step is drawn afresh after each plant, so spacing varies. A start of 60 to 80
            // and steps of 62 to 86 give six to eight plants per bed.
            for (double x = rng.real(60, 80); x < 540; x += rng.real(62, 86)) {
                const Kind k = rng.pick(std::vector<Kind>{Kind::Carrot, Kind::Pumpkin, Kind::Strawberry,
                                                          Kind::Tulip, Kind::Flower, Kind::Mushroom});
                const double size = rng.real(32, 40) * ObjectLibrary::info(k).scale;
                // Subtracting half the size puts the foot of a plant at y + 14, about the middle
                // of the 26-pixel bed, whatever its height. A plant of size 36 in the first bed is
                // centred at 361 and stands at 379.
                layout.placeAt(
                    {k, x, y + 14 - size / 2, size, rng.pick(ObjectLibrary::palette(k)), false, true});
            }
        }
        // These fit the strip of grass between the greenhouse, which ends at 310, and the first
        // bed at 365.
        layout.scatter({Kind::Cat, Kind::Bucket, Kind::Snail, Kind::Ladybug}, 4, 30, 38, {55, 320, 535, 345});
        return scene;
    }
    // The two windows mirror each other 62 pixels from the centre of the house, clear of the door,
    // which reaches about 24. Each picks its own colour.
    layout.placeAt(
        {Kind::Window, houseX - 62, 228, 46, rng.pick(ObjectLibrary::palette(Kind::Window)), false, true});
    layout.placeAt(
        {Kind::Window, houseX + 62, 228, 46, rng.pick(ObjectLibrary::palette(Kind::Window)), false, true});
    layout.place(Kind::Sun, 56, {60, 50, 530, 60}, false);
    layout.scatter({Kind::Cloud, Kind::Bird, Kind::Balloon, Kind::Butterfly}, 5, 28, 34, {55, 50, 535, 150});
    // Objects on the ground start at 370, in front of the fence, whose foot is at 345.
    layout.scatter({Kind::Cat, Kind::Bush, Kind::Ball, Kind::Bucket}, 4, 34, 42, {60, 370, 530, 420});
    layout.scatter(
        {Kind::Flower, Kind::Tulip, Kind::Bee, Kind::Butterfly, Kind::Snail, Kind::Ladybug, Kind::Strawberry},
        14, 30, 40, {55, 400, 535, 505});
    return scene;
}

Scene buildForest(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Forest;
    // Layouts 0 and 1: three broad trees in front of the pines. Layouts 2 and 3: a stream running down
    // through a clearing between two trees.
    const bool stream = style.layout >= 2;
    const double phase = rng.real(0, 6);
    // Seven pines stand 95 pixels apart with a shift of up to 20 either way, so neighbours are
    // between 55 and 135 apart.
    std::vector<double> pines;
    for (int i = 0; i < 7; ++i) {
        pines.push_back(i * 95 + rng.real(-20, 20));
    }
    std::vector<double> trees = {rng.real(40, 120), rng.real(250, 340), rng.real(470, 560)};
    const double streamX = rng.real(250, 340);
    // The stream variant replaces the three trees by two near the edges, leaving the middle open
    // for the water. The first three values and streamX have been drawn by then in both variants.
    if (stream) {
        trees = {rng.real(40, 90), rng.real(500, 550)};
    }
    const auto grassSpots = Backdrop::spots(rng, 30, 10, 400, 580, 545);
    scene.backdrop = [=](Painter& p) {
        Backdrop::gradient(p, 0, 330, Rgb::hex(0xA8DDE8), Rgb::hex(0xE8F7EA));
        // The pines' feet at 300 are covered by the ground painted next, whose edge stays between
        // 282 and 298.
        for (double x : pines) {
            Backdrop::pine(p, x, 300, 230, Rgb::hex(0x4F9A7A), false);
        }
        Backdrop::rollingGround(p, 290, 8, phase, Rgb::hex(0x74B85A));
        for (double x : trees) {
            Backdrop::tree(p, x, 360, 260, Rgb::hex(0x4FAF5A));
        }
        Backdrop::band(p, 380, 400, Rgb::hex(0x74B85A).darker(0.06));
        Backdrop::tufts(p, grassSpots, Rgb::hex(0x4E9A3C));
        if (stream) {
            // The stream starts just below the ground's edge and widens from 36 pixels to 140 at
            // the bottom, so it appears to run towards the viewer.
            p.blob(
                [=](cairo_t* cr) {
                    cairo_move_to(cr, streamX - 18, 292);
                    cairo_curve_to(cr, streamX - 60, 380, streamX + 10, 450, streamX - 70, 560);
                    cairo_line_to(cr, streamX + 70, 560);
                    cairo_curve_to(cr, streamX + 90, 450, streamX + 10, 380, streamX + 18, 292);
                    cairo_close_path(cr);
                },
                Rgb::hex(0x6CC3E8), 2.5, false);
            // The two pale ripples follow the bend: the one at y = 470 sits 7 pixels further right
            // than the one at 400.
            for (double y : {400.0, 470.0}) {
                p.flat(E(streamX - 8 + (y - 400) * 0.1, y, 26, 5), Rgb::hex(0xFFFFFF), 0.5);
            }
        }
    };
    SceneLayout layout(scene, rng);
    // Base 360 and height 260 must match the trees in the backdrop. One kind is chosen per tree,
    // so a crown holds either birds or apples, not a mix.
    for (double x : trees) {
        fillCrown(layout, x, 360, 260, rng.chance(0.5) ? Kind::Bird : Kind::Apple, 3);
    }
    layout.scatter({Kind::Butterfly, Kind::Bird, Kind::Bee}, 5, 26, 32, {55, 45, 535, 120});
    if (stream) {
        // Nothing stands in the water.
        layout.avoid({streamX - 100, 290, streamX + 100, 560});
        // The area is 340 wide but the water reserves the middle 200, which leaves a strip of 70
        // on either bank for these few objects.
        layout.scatter({Kind::Rock, Kind::Mushroom, Kind::Flower}, 4, 30, 36,
                       {streamX - 170, 300, streamX + 170, 340});
    }
    layout.scatter({Kind::Mushroom, Kind::Snail, Kind::Rock, Kind::Bush, Kind::Flower, Kind::Ladybug,
                    Kind::Cat, Kind::Tulip},
                   16, 32, 44, {55, 330, 535, 505});
    return scene;
}

} // namespace assetgen
