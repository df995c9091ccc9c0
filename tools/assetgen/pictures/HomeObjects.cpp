/*
 * Draws one household, toy or winter object from vector shapes around the origin, with negative y
 * upwards. drawHomeObject passes the painter and colour to the function for the kind, plus the
 * altered flag where that function has a variant, which drops a part or recolours one. Shapes are
 * layered back to front, so moving a call changes what is hidden. Functions that clip or transform
 * the shared Cairo context wrap that in a save and restore, so that later shapes are unaffected.
 */
#include "ObjectLibrary.hpp"
#include "Shapes.hpp"

namespace assetgen {
namespace {

using namespace shapes;

void cup(Painter& p, const Rgb& c, bool altered) {
    if (!altered) {
        // The same ring is stroked twice, dark at width 7 and then in colour at width 4, which
        // leaves a dark edge of 1.5 on each side. It comes before the body, whose right side at x
        // 0.3 hides the inner part of the ring.
        p.stroke(E(0.32, 0.05, 0.17, 0.16), c.darker(0.5), 7);
        p.stroke(E(0.32, 0.05, 0.17, 0.16), c, 4);
    }
    p.blob(R(-0.45, -0.3, 0.75, 0.72, 0.12), c);
    p.flat(E(-0.08, 0.05, 0.12, 0.12), kWhite, 0.8);
    p.stroke(curve(-0.2, -0.38, -0.25, -0.45, -0.15, -0.5), kWhite.darker(0.2), 2, 0.8);
    p.stroke(curve(0.0, -0.36, -0.05, -0.45, 0.05, -0.5), kWhite.darker(0.2), 2, 0.8);
}

void teapot(Painter& p, const Rgb& c, bool altered) {
    // The spout starts inside the body ellipse, so the body has to be painted later to hide its
    // root. As with the handle, a wider dark stroke below a narrower coloured one makes the edge.
    p.stroke(curve(-0.38, 0.05, -0.62, -0.35, -0.72, -0.28), c.darker(0.45), 6);
    p.stroke(curve(-0.38, 0.05, -0.62, -0.35, -0.72, -0.28), c, 3);
    if (!altered) {
        p.stroke(E(0.46, 0.05, 0.16, 0.2), c.darker(0.45), 6);
        p.stroke(E(0.46, 0.05, 0.16, 0.2), c, 3);
    }
    p.blob(E(0, 0.1, 0.45, 0.36), c);
    p.blob(E(0, -0.27, 0.25, 0.07), c.darker(0.1), 1.5, false);
    p.blob(C(0, -0.38, 0.07), c.darker(0.2), 1.2, false);
    p.flat(C(-0.12, 0.1, 0.08), kWhite, 0.9);
    p.flat(C(0.12, 0.1, 0.08), kWhite, 0.9);
}

void clock(Painter& p, const Rgb& c) {
    p.blob(C(0, 0, 0.48), c, 2);
    p.blob(C(0, 0, 0.38), kWhite, 1.5, false);
    // i counts hours, each worth 30 degrees. Steps of three give marks at 0, 90, 180 and 270
    // degrees, so there are four marks and not twelve.
    for (int i = 0; i < 12; i += 3) {
        const double a = i * M_PI / 6;
        p.flat(C(0.3 * std::cos(a), 0.3 * std::sin(a), 0.03), kDark);
    }
    p.stroke(line({{0, 0}, {0.18, -0.12}}), kDark, 2.5);
    p.stroke(line({{0, 0}, {-0.05, -0.28}}), kDark, 2);
    // The hub goes on last to cover the point where the two hands meet.
    p.flat(C(0, 0, 0.04), kRed);
}

void frame(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.6, -0.5, 1.2, 1.0, 0.04), c, 2, false);
    p.flat(R(-0.48, -0.38, 0.96, 0.76), Rgb::hex(0xBFE6F5));
    // The hills reach x -0.55 and 0.55 and y 0.4, past the inner picture, so they are clipped to
    // it or they would spill onto the border. A Cairo clip can only shrink, and the restore is
    // what lifts it again.
    cairo_save(p.cr());
    cairo_rectangle(p.cr(), -0.48, -0.38, 0.96, 0.76);
    cairo_clip(p.cr());
    // The altered picture shows snowy peaks instead of green hills.
    p.flat(poly({{-0.55, 0.4}, {-0.15, -0.15}, {0.15, 0.2}, {0.3, 0.05}, {0.55, 0.4}}),
           altered ? kWhite : Rgb::hex(0x6CC24A));
    p.flat(C(0.28, -0.18, 0.09), kYellow);
    cairo_restore(p.cr());
}

void books(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.5, 0.18, 1.0, 0.3, 0.05), c, 1.5, false);
    p.flat(R(-0.42, 0.24, 0.84, 0.06), kWhite, 0.7);
    // The altered picture differs in the colour of this middle book alone; the caller's colour
    // goes to the bottom one.
    p.blob(R(-0.42, -0.14, 0.86, 0.3, 0.05), altered ? Rgb::hex(0xF2C94A) : Rgb::hex(0x2F5FA8), 1.5, false);
    p.flat(R(-0.34, -0.08, 0.7, 0.06), kWhite, 0.7);
    p.blob(R(-0.56, -0.46, 0.8, 0.3, 0.05), Rgb::hex(0x7BC86C), 1.5, false);
    p.flat(R(-0.48, -0.4, 0.64, 0.06), kWhite, 0.7);
}

void lamp(Painter& p, const Rgb& c) {
    p.blob(E(0, 0.42, 0.3, 0.08), kBrown, 1.5, false);
    p.blob(R(-0.04, -0.1, 0.08, 0.5), kBrown.darker(0.1), 1.2, false);
    // The shade is painted after the pole because the pole's top at y -0.1 lies inside it.
    p.blob(poly({{-0.2, -0.5}, {0.2, -0.5}, {0.38, -0.05}, {-0.38, -0.05}}), c);
}

void potPlant(Painter& p, const Rgb& c) {
    // Each entry is a leaf's base point and its angle in radians. With y pointing down, -1.57
    // turns a leaf straight up.
    for (auto [x, y, a] : {std::tuple{0.0, -0.1, -1.57},
                           {-0.05, -0.05, -2.3},
                           {0.05, -0.05, -0.8},
                           {0.0, 0.0, -2.9},
                           {0.0, 0.0, -0.25}}) {
        cairo_save(p.cr());
        cairo_translate(p.cr(), x, y);
        cairo_rotate(p.cr(), a);
        // The ellipse spans x 0 to 0.4, so its base sits on the origin and the leaf swings about
        // that end. The first leaf starts at y -0.1 and its tip reaches about -0.5.
        p.blob(E(0.2, 0, 0.2, 0.08), kLeaf, 1.2, false);
        cairo_restore(p.cr());
    }
    p.blob(poly({{-0.3, 0.02}, {0.3, 0.02}, {0.22, 0.48}, {-0.22, 0.48}}), c);
    p.flat(R(-0.32, 0.02, 0.64, 0.09), c.darker(0.12));
}

void teddy(Painter& p, const Rgb& c) {
    p.blob(C(-0.25, -0.38, 0.11), c, 1.5, false);
    p.blob(C(0.25, -0.38, 0.11), c, 1.5, false);
    p.blob(E(-0.3, 0.34, 0.14, 0.12), c, 1.5, false);
    p.blob(E(0.3, 0.34, 0.14, 0.12), c, 1.5, false);
    // Ears and feet are already down, so the trunk and later the head overlap them. The arms
    // follow the trunk and lie in front of it.
    p.blob(E(0, 0.18, 0.3, 0.28), c);
    p.blob(E(-0.33, 0.08, 0.1, 0.14), c, 1.5, false);
    p.blob(E(0.33, 0.08, 0.1, 0.14), c, 1.5, false);
    p.blob(C(0, -0.2, 0.26), c);
    p.flat(E(0, -0.12, 0.11, 0.08), c.lighter(0.4));
    p.flat(C(0, -0.15, 0.035), kDark);
    eye(p, -0.1, -0.25, 0.035);
    eye(p, 0.1, -0.25, 0.035);
    p.flat(E(0, 0.2, 0.15, 0.14), c.lighter(0.35));
}

void ball(Painter& p, const Rgb& c, bool altered) {
    p.blob(C(0, 0, 0.47), c);
    // The stripe is a plain rectangle from x -0.5 to 0.5, wider than the ball, and the circular
    // clip trims it to the curve. An altered ball has no stripe but keeps its star.
    cairo_save(p.cr());
    C(0, 0, 0.47)(p.cr());
    cairo_clip(p.cr());
    if (!altered) {
        p.flat(R(-0.5, -0.14, 1.0, 0.28), kWhite);
    }
    cairo_restore(p.cr());
    p.flat(star(0, 0, 5, 0.16, 0.07), kYellow);
    // The stripe has painted over the inner half of the rim, so the outline is drawn again. This
    // has to follow the restore, since the clip would cut off the outer half of the line.
    p.stroke(C(0, 0, 0.47), c.darker(0.5), 2);
}

void cupcake(Painter& p, const Rgb& c, bool altered) {
    p.blob(poly({{-0.34, 0.02}, {0.34, 0.02}, {0.24, 0.48}, {-0.24, 0.48}}),
           altered ? Rgb::hex(0x5C7CE0) : Rgb::hex(0xF2B35E));
    for (double x : {-0.16, 0.0, 0.16}) {
        // Scaling x by 0.8 leans the folds inwards with the tapering wrapper: a fold at 0.16 ends
        // at 0.128, and the middle one stays upright.
        p.stroke(line({{x, 0.08}, {x * 0.8, 0.44}}), Rgb::hex(0xC98A3A), 1.5);
    }
    p.blob(
        [](cairo_t* cr) {
            // All three tiers go into one path and are painted by a single blob call. Half-widths
            // of 0.42, 0.32 and 0.18 make the icing narrow towards the cherry.
            Painter::ellipse(cr, 0, 0.0, 0.42, 0.14);
            Painter::ellipse(cr, 0, -0.16, 0.32, 0.14);
            Painter::ellipse(cr, 0, -0.3, 0.18, 0.1);
        },
        c);
    p.blob(C(0.0, -0.42, 0.07), kRed, 1.2, false);
    for (auto [x, y] : {std::pair{-0.2, -0.05}, {0.15, -0.15}, {0.25, 0.02}, {-0.05, -0.25}}) {
        p.flat(R(x, y, 0.06, 0.025), kWhite);
    }
}

void jar(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.36, -0.28, 0.72, 0.76, 0.16), c);
    // The lid colour is the whole difference in the altered picture.
    p.blob(R(-0.3, -0.46, 0.6, 0.18, 0.05), altered ? Rgb::hex(0xF7F2E0) : Rgb::hex(0xB8322A), 1.5, false);
    p.flat(R(-0.24, -0.02, 0.48, 0.28, 0.05), kWhite, 0.85);
    p.flat(C(-0.2, -0.1, 0.05), kWhite, 0.8);
}

void snowman(Painter& p, const Rgb& c) {
    p.stroke(line({{-0.22, 0.02}, {-0.4, -0.12}}), kBrown, 2.5);
    p.stroke(line({{0.22, 0.02}, {0.4, -0.14}}), kBrown, 2.5);
    // The balls are white whatever colour is passed in; that colour goes to the scarf below. They
    // are stacked from the bottom up, so each overlaps the one beneath it.
    p.blob(C(0, 0.26, 0.24), kWhite);
    p.blob(C(0, -0.06, 0.18), kWhite);
    p.blob(C(0, -0.3, 0.14), kWhite);
    p.blob(R(-0.14, -0.19, 0.28, 0.07, 0.03), c, 1.2, false);
    p.blob(R(0.04, -0.18, 0.08, 0.2, 0.03), c, 1.2, false);
    p.blob(R(-0.14, -0.5, 0.28, 0.08, 0.02), kDark, 1, false);
    p.blob(R(-0.1, -0.5, 0.2, 0.02, 0.02), kDark, 1, false);
    p.flat(poly({{0.02, -0.3}, {0.2, -0.27}, {0.02, -0.25}}), kOrange);
    eye(p, -0.05, -0.35, 0.025);
    eye(p, 0.06, -0.35, 0.025);
    for (double y : {-0.04, 0.2, 0.32}) {
        p.flat(C(0, y, 0.025), kDark);
    }
}

void gift(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.42, -0.18, 0.84, 0.66, 0.05), c);
    p.blob(R(-0.48, -0.3, 0.96, 0.16, 0.04), c.lighter(0.1));
    // An altered gift ends here without ribbon or bow. Anything added below this return will be
    // absent from the altered picture too.
    if (altered) {
        return;
    }
    p.flat(R(-0.07, -0.3, 0.14, 0.78), kYellow);
    p.blob(E(-0.14, -0.38, 0.13, 0.08), kYellow, 1.5, false);
    p.blob(E(0.14, -0.38, 0.13, 0.08), kYellow, 1.5, false);
}

void pineTree(Painter& p, const Rgb& c) {
    p.blob(R(-0.07, 0.32, 0.14, 0.18), kBrown, 1.2, false);
    // Tiers go from bottom to top, so each covers the tip of the one below, and each is slightly
    // lighter to keep them apart.
    p.blob(poly({{-0.4, 0.35}, {0.4, 0.35}, {0.0, -0.1}}), c);
    p.blob(poly({{-0.32, 0.1}, {0.32, 0.1}, {0.0, -0.3}}), c.lighter(0.05));
    p.blob(poly({{-0.24, -0.14}, {0.24, -0.14}, {0.0, -0.5}}), c.lighter(0.1));
    p.flat(E(-0.15, 0.32, 0.15, 0.04), kWhite, 0.9);
    p.flat(E(0.1, 0.08, 0.12, 0.03), kWhite, 0.9);
}

void snowflake(Painter& p, const Rgb& c) {
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const double ca = std::cos(a);
        const double sa = std::sin(a);
        // Each of the six arms is 60 degrees from the last, with a dark stroke below a narrower
        // coloured one for its edge.
        p.stroke(line({{0, 0}, {0.46 * ca, 0.46 * sa}}), c.darker(0.3), 4.5);
        p.stroke(line({{0, 0}, {0.46 * ca, 0.46 * sa}}), c, 2.5);
        const double bx = 0.28 * ca;
        const double by = 0.28 * sa;
        // One line runs from twig tip to fork to twig tip. For the first arm the fork is at (0.28,
        // 0) and the tips are near (0.36, 0.09) and (0.36, -0.09).
        p.stroke(line({{bx + 0.12 * std::cos(a + 0.8), by + 0.12 * std::sin(a + 0.8)},
                       {bx, by},
                       {bx + 0.12 * std::cos(a - 0.8), by + 0.12 * std::sin(a - 0.8)}}),
                 c, 2.5);
    }
    // The disc hides the middle, where the dark edge of each new arm has crossed the arms before
    // it.
    p.flat(C(0, 0, 0.07), c);
}

void mitten(Painter& p, const Rgb& c, bool altered) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.25, 0.28);
            cairo_line_to(cr, -0.28, -0.2);
            cairo_curve_to(cr, -0.28, -0.55, 0.22, -0.55, 0.22, -0.2);
            cairo_line_to(cr, 0.25, -0.05);
            cairo_curve_to(cr, 0.4, -0.15, 0.45, 0.05, 0.3, 0.12);
            cairo_line_to(cr, 0.22, 0.28);
            cairo_close_path(cr);
        },
        c);
    // The cuff starts at y 0.26 and covers the mitten's lower edge at 0.28. It is the one part
    // that the altered picture recolours.
    p.blob(R(-0.3, 0.26, 0.58, 0.22, 0.06), altered ? c.darker(0.55) : kWhite, 1.5, false);
    p.flat(C(-0.05, -0.15, 0.06), kWhite, 0.8);
}

void penguin(Painter& p, const Rgb& c) {
    p.blob(E(-0.12, 0.45, 0.12, 0.05), kOrange, 1, false);
    p.blob(E(0.12, 0.45, 0.12, 0.05), kOrange, 1, false);
    p.blob(E(0, 0.05, 0.33, 0.42), c);
    // Belly, eye and beak are all shifted to positive x, so the bird faces right and is not
    // symmetric.
    p.flat(E(0.04, 0.12, 0.22, 0.3), kWhite);
    p.blob(E(-0.3, 0.08, 0.07, 0.2), c, 1.2, false);
    eye(p, 0.1, -0.2, 0.04);
    p.blob(poly({{0.2, -0.14}, {0.38, -0.1}, {0.2, -0.05}}), kOrange, 1, false);
    p.flat(C(0.05, -0.04, 0.05), kRed, 0.4);
}

} // namespace

void drawHomeObject(Painter& p, Kind kind, const Rgb& colour, bool altered) {
    switch (kind) {
    case Kind::Cup:
        return cup(p, colour, altered);
    case Kind::Teapot:
        return teapot(p, colour, altered);
    case Kind::Clock:
        return clock(p, colour);
    case Kind::Frame:
        return frame(p, colour, altered);
    case Kind::Books:
        return books(p, colour, altered);
    case Kind::Lamp:
        return lamp(p, colour);
    case Kind::PotPlant:
        return potPlant(p, colour);
    case Kind::Teddy:
        return teddy(p, colour);
    case Kind::Ball:
        return ball(p, colour, altered);
    case Kind::Cupcake:
        return cupcake(p, colour, altered);
    case Kind::Jar:
        return jar(p, colour, altered);
    case Kind::Snowman:
        return snowman(p, colour);
    case Kind::Gift:
        return gift(p, colour, altered);
    case Kind::PineTree:
        return pineTree(p, colour);
    case Kind::Snowflake:
        return snowflake(p, colour);
    case Kind::Mitten:
        return mitten(p, colour, altered);
    case Kind::Penguin:
        return penguin(p, colour);
    default:
        return;
    }
}

} // namespace assetgen
