/*
 * Builds the kitchen and bedroom scenes. Each builder first draws its random colours and
 * positions, then stores a backdrop function that paints the room, and finally fills the room
 * through a SceneLayout. The furniture exists only as paint, so the numbers in the backdrop and
 * those passed to standRow, place and scatter have to be kept in step by hand. All choices come
 * from one Rng, so adding, removing or reordering a draw changes everything chosen after it.
 */
#include "Backdrop.hpp"
#include "SceneLayout.hpp"
#include "SceneThemes.hpp"
#include "Shapes.hpp"

namespace assetgen {

using namespace shapes;

namespace {

const std::vector<Rgb> kWalls = {Rgb::hex(0xFBE8C8), Rgb::hex(0xD9EEF2), Rgb::hex(0xF6D8DC),
                                 Rgb::hex(0xE2F0D0)};

// A row of objects standing on a surface at y, from x0 to x1.
void standRow(SceneLayout& layout, Rng& rng, const std::vector<Kind>& kinds, double x0, double x1, double y,
              double lo, double hi) {
    layout.beginZone();
    // x1 limits where an object may be placed, not where it ends, so the last one can stick out
    // beyond it. From 70 to 260 the steps of 64 to 84 always give three objects. Kinds are picked
    // afresh each time and may repeat.
    for (double x = x0; x < x1; x += rng.real(64, 84)) {
        const Kind k = rng.pick(kinds);
        const double size = rng.real(lo, hi) * ObjectLibrary::info(k).scale;
        // Raises the object by half its size plus 3, so that it stands on the surface: size 40 on
        // a surface at 210 gives y 187. The chance is drawn for asymmetric kinds alone, so the
        // kind picked also affects how many random numbers are used.
        layout.placeAt({k, x, y - size / 2 - 3, size, rng.pick(ObjectLibrary::palette(k)),
                        ObjectLibrary::info(k).asymmetric && rng.chance(0.5), true});
    }
}

void window(Painter& p, double x, double y, double w, double h, const Rgb& curtain) {
    p.blob(R(x, y, w, h, 6), Rgb::hex(0xFFFFFF), 2.5, false);
    p.flat(R(x + 8, y + 8, w - 16, h - 16, 3), Rgb::hex(0xA8DCF5));
    p.flat(R(x + w / 2 - 3, y + 8, 6, h - 16), Rgb::hex(0xFFFFFF));
    // Both curtains are closed outlines in one path. The right one mirrors the left about the
    // window's middle, with 0.3 matching 0.7 and 0.15 matching 0.85, so edit them in pairs.
    p.blob(
        [=](cairo_t* cr) {
            cairo_move_to(cr, x - 10, y - 6);
            cairo_line_to(cr, x + w * 0.3, y - 6);
            cairo_curve_to(cr, x + w * 0.15, y + h * 0.5, x + w * 0.3, y + h, x + w * 0.2, y + h + 10);
            cairo_line_to(cr, x - 10, y + h + 10);
            cairo_close_path(cr);
            cairo_move_to(cr, x + w + 10, y - 6);
            cairo_line_to(cr, x + w * 0.7, y - 6);
            cairo_curve_to(cr, x + w * 0.85, y + h * 0.5, x + w * 0.7, y + h, x + w * 0.8, y + h + 10);
            cairo_line_to(cr, x + w + 10, y + h + 10);
            cairo_close_path(cr);
        },
        curtain, 2, false);
}

} // namespace

Scene buildKitchen(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Kitchen;
    // Layouts 0 and 1: a window over two shelves and a long counter. Layouts 2 and 3: a dining table in
    // the middle of a tiled floor under one long shelf.
    const bool dining = style.layout >= 2;
    const Rgb wall = rng.pick(kWalls);
    const Rgb wood = rng.pick(std::vector<Rgb>{Rgb::hex(0xC8915A), Rgb::hex(0xB97D4B), Rgb::hex(0xD9A46A)});
    // Only the counter layouts use windowX, but it is drawn for the dining ones as well. Moving it
    // into their branch would shift the random values that follow.
    const double windowX = rng.real(150, 330);
    const Rgb curtain =
        rng.pick(std::vector<Rgb>{Rgb::hex(0xF27A7A), Rgb::hex(0x7FB8E8), Rgb::hex(0xF2C94A)});
    if (dining) {
        const Rgb tile = wall.darker(0.12);
        // The lambda captures by value because it is kept in the scene and outlives these locals.
        // It draws nothing from rng, so painting it again gives the same room.
        scene.backdrop = [=](Painter& p) {
            Backdrop::band(p, 0, 560, wall);
            for (double x = 30; x < 590; x += 60) {
                p.stroke(line({{x, 0}, {x, 390}}), wall.darker(0.05), 10);
            }
            Backdrop::band(p, 390, 560, Rgb::hex(0xF4F1EA));
            for (double y = 390; y < 560; y += 34) {
                // Odd rows start one tile further right to make the checks. The row at y 424 is
                // number 1, so its tiles begin at x 34, 102 and so on.
                for (double x = (static_cast<int>((y - 390) / 34) % 2) * 34.0; x < 590; x += 68) {
                    p.flat(R(x, y, 34, 34), tile);
                }
            }
            Backdrop::shelf(p, 40, 170, 510, wood);
            Backdrop::table(p, 110, 330, 370, 150, wood.lighter(0.15), wood.darker(0.2));
            p.flat(R(130, 346, 330, 10, 3), curtain, 0.8);
        };
        SceneLayout layout(scene, rng);
        standRow(layout, rng, {Kind::Cup, Kind::Jar, Kind::Teapot, Kind::PotPlant, Kind::Books, Kind::Clock},
                 70, 540, 170, 34, 42);
        standRow(layout, rng,
                 {Kind::Apple, Kind::Pear, Kind::Orange, Kind::Banana, Kind::Cupcake, Kind::Cup, Kind::Teapot,
                  Kind::Cherry},
                 150, 450, 331, 34, 42);
        layout.place(Kind::Frame, 46, {80, 80, 510, 100});
        // This box is the painted table, 110 to 480 across and down to 480, with 10 extra above.
        // It is set before the scatter, whose area starts at y 430 and would otherwise overlap the
        // table legs.
        layout.avoid({110, 320, 480, 480});
        layout.scatter({Kind::Cat, Kind::Ball, Kind::Duck, Kind::Dog}, 4, 34, 40, {60, 430, 530, 505});
        return scene;
    }
    scene.backdrop = [=](Painter& p) {
        Backdrop::band(p, 0, 560, wall);
        for (double y = 250; y < 330; y += 20) {
            // The division is done on integers, so rows alternate: 250 / 20 is 12 and starts at x
            // 0, while 270 / 20 is 13 and starts at x 20. The last row ends at 330, where the
            // counter begins.
            for (double x = (static_cast<int>(y) / 20 % 2) * 20.0; x < 590; x += 40) {
                p.flat(R(x, y, 20, 20), Rgb::hex(0xFFFFFF), 0.35);
            }
        }
        window(p, windowX, 40, 150, 110, curtain);
        Backdrop::shelf(p, 40, 210, 230, wood);
        Backdrop::shelf(p, 330, 210, 230, wood);
        Backdrop::band(p, 330, 560, wood.darker(0.15));
        p.blob(R(-10, 330, 610, 24, 4), wood.lighter(0.25), 2.5, false);
        for (double x = 30; x < 590; x += 140) {
            p.blob(R(x, 372, 120, 110, 8), wood, 2, false);
            p.flat(R(x + 50, 385, 20, 6, 3), Rgb::hex(0x5A4A3A));
        }
    };
    SceneLayout layout(scene, rng);
    const std::vector<Kind> shelfThings = {Kind::Cup,      Kind::Jar,   Kind::Teapot,
                                           Kind::PotPlant, Kind::Books, Kind::Cupcake};
    const std::vector<Kind> counterThings = {Kind::Apple,      Kind::Pear,  Kind::Orange, Kind::Banana,
                                             Kind::Cupcake,    Kind::Cup,   Kind::Teapot, Kind::Jar,
                                             Kind::Strawberry, Kind::Cherry};
    // The rows use the y of the shelves painted above, 210, and x ranges that lie inside them.
    // Moving a shelf means moving its row.
    standRow(layout, rng, shelfThings, 70, 260, 210, 34, 42);
    standRow(layout, rng, shelfThings, 360, 550, 210, 34, 42);
    standRow(layout, rng, counterThings, 60, 550, 331, 34, 42);
    // Clock and frame go on either side of the window. The limits of windowX keep both areas
    // valid: at 150 the clock still has x 60 to 100, and at 330 the frame's range shrinks to the
    // single x 540.
    layout.place(Kind::Clock, 44, {60, 90, windowX - 50, 110});
    layout.place(Kind::Frame, 46, {windowX + 210, 90, 540, 110});
    // The cupboard doors end at y 482, so this narrow strip is the floor in front of them.
    layout.scatter({Kind::Cat, Kind::Ball, Kind::Duck}, 3, 34, 40, {60, 495, 530, 505});
    return scene;
}

Scene buildBedroom(Rng& rng, const SceneStyle& style) {
    Scene scene;
    scene.clutter = style.clutter;
    scene.theme = Theme::Bedroom;
    const Rgb wall = rng.pick(kWalls);
    const Rgb quilt = rng.pick(std::vector<Rgb>{Rgb::hex(0x7FB8E8), Rgb::hex(0xF29AB0), Rgb::hex(0xA8D878)});
    const bool bedLeft = rng.chance(0.5);
    // The bed takes one side and the window, shelf and chest the other. Everything belonging to
    // them is offset from bedX or windowX, so both arrangements share the same code. The bed is
    // 260 wide and covers 40 to 300 or 290 to 550, clear of the other group.
    const double bedX = bedLeft ? 40 : 290;
    const double windowX = bedLeft ? 360 : 80;
    scene.backdrop = [=](Painter& p) {
        Backdrop::band(p, 0, 560, wall);
        for (double x = 20; x < 590; x += 60) {
            p.flat(C(x, 30, 5), wall.darker(0.08));
            p.flat(C(x + 30, 90, 5), wall.darker(0.08));
        }
        Backdrop::band(p, 380, 560, Rgb::hex(0xC8915A));
        for (double x = 0; x < 590; x += 70) {
            p.stroke(line({{x, 380}, {x - 30, 560}}), Rgb::hex(0xA8744A), 2);
        }
        // The rug comes before the bed and chest, which may overlap it and must stay in front.
        p.blob(E(295, 480, 190, 45), Rgb::hex(0xF2C94A), 2.5, false);
        window(p, windowX, 60, 150, 120, quilt.darker(0.1));
        p.blob(R(bedX, 270, 20, 150, 6), Rgb::hex(0x9A6A43), 2.5, false);
        p.blob(R(bedX + 240, 300, 20, 120, 6), Rgb::hex(0x9A6A43), 2.5, false);
        p.blob(R(bedX + 10, 330, 240, 60, 10), quilt, 2.5, false);
        p.blob(R(bedX + 24, 305, 70, 32, 14), Rgb::hex(0xFFFFFF), 2, false);
        Backdrop::shelf(p, windowX - 10, 230, 190, Rgb::hex(0xB97D4B));
        p.blob(R(windowX + 10, 375, 150, 90, 6), Rgb::hex(0xE8B27A), 2.5, false);
        p.flat(R(windowX + 20, 385, 130, 34, 4), Rgb::hex(0xF0C08A));
        p.flat(R(windowX + 20, 425, 130, 34, 4), Rgb::hex(0xF0C08A));
        p.flat(C(windowX + 85, 402, 4), Rgb::hex(0x8A5A3B));
        p.flat(C(windowX + 85, 442, 4), Rgb::hex(0x8A5A3B));
    };
    SceneLayout layout(scene, rng);
    const std::vector<Kind> toys = {Kind::Teddy, Kind::Ball,  Kind::Books, Kind::Lamp,   Kind::PotPlant,
                                    Kind::Duck,  Kind::Clock, Kind::Cup,   Kind::Rocket, Kind::Car};
    standRow(layout, rng, toys, windowX + 20, windowX + 170, 230, 34, 42);
    // The row starts at bedX + 130, past the pillow that ends at bedX + 94, and stands on the
    // quilt's top edge at 330. A range of 110 has room for exactly two objects.
    standRow(layout, rng, {Kind::Teddy, Kind::Cat, Kind::Books, Kind::Ball}, bedX + 130, bedX + 240, 331, 34,
             40);
    layout.place(Kind::Frame, 46, {bedX + 60, 200, bedX + 200, 215});
    layout.place(Kind::Clock, 40, {windowX + 20, 280, windowX + 160, 300});
    layout.scatter({Kind::Star, Kind::Balloon, Kind::Frame, Kind::Moon}, 4, 30, 38,
                   {bedX + 20, 50, bedX + 240, 150});
    // Stands on the chest painted at y 375. The range of 120 again gives two objects.
    standRow(layout, rng, {Kind::Lamp, Kind::PotPlant, Kind::Books, Kind::Teddy}, windowX + 30, windowX + 150,
             375, 34, 40);
    // The floor area overlaps the chest, which reaches down to y 465, so toys can end up in front
    // of it.
    layout.scatter({Kind::Ball, Kind::Car, Kind::Teddy, Kind::Duck, Kind::Books, Kind::BeachBall,
                    Kind::Balloon, Kind::Rocket, Kind::Cat},
                   14, 32, 40, {55, 410, 535, 505});
    return scene;
}

} // namespace assetgen
