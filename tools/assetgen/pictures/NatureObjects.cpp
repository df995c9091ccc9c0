/*
 * Draws the plants, small creatures, land and sky objects with cairo paths, each around the origin
 * with y pointing down. drawNatureObject() picks the drawing function by kind; each one paints
 * from back to front, so later shapes hide the joins of earlier ones. The caller's colour goes to
 * the part meant to vary, while stems, eyes and similar details keep fixed colours. Functions that
 * take the altered flag change one detail and leave the rest as it was, so that the two drawings
 * differ in that detail alone.
 */
#include "ObjectLibrary.hpp"
#include "Shapes.hpp"

namespace assetgen {
namespace {

using namespace shapes;

void flower(Painter& p, const Rgb& c, bool altered) {
    // The altered flower stands on a shorter stem: its head sits lower.
    const double head = altered ? 0.05 : -0.2;
    // The stem ends relative to head, so it stays joined to the flower at either height.
    p.stroke(curve(0, 0.48, 0.04, 0.2, 0, head + 0.05), kStem, 3);
    leaf(p, 0.0, 0.3, 0.3, -0.5);
    for (int i = 0; i < 5; ++i) {
        // Five petals stand 72 degrees apart. The first angle, -90 degrees, points straight up
        // because y grows downwards.
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.blob(C(0.18 * std::cos(a), head + 0.18 * std::sin(a), 0.13), c, 1.5, false);
    }
    p.blob(C(0, head, 0.1), kYellow, 1.5);
}

void tulip(Painter& p, const Rgb& c, bool altered) {
    // The stem tip and the bud must move by the same amount. Normally the stem ends at -0.1,
    // inside a bud whose base is at 0; altered, they are at 0.12 and 0.22, so the overlap stays
    // 0.1.
    const double drop = altered ? 0.22 : 0.0;
    p.stroke(line({{0, 0.48}, {0, -0.1 + drop}}), kStem, 3);
    leaf(p, 0.0, 0.38, 0.28, -0.9);
    leaf(p, 0.0, 0.3, 0.26, -2.3);
    cairo_save(p.cr());
    cairo_translate(p.cr(), 0, drop);
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.2, -0.38);
            cairo_line_to(cr, -0.1, -0.28);
            cairo_line_to(cr, 0, -0.42);
            cairo_line_to(cr, 0.1, -0.28);
            cairo_line_to(cr, 0.2, -0.38);
            cairo_curve_to(cr, 0.24, -0.1, 0.14, 0.0, 0, 0.0);
            cairo_curve_to(cr, -0.14, 0.0, -0.24, -0.1, -0.2, -0.38);
            cairo_close_path(cr);
        },
        c);
    cairo_restore(p.cr());
}

void mushroom(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.17, -0.05, 0.34, 0.52, 0.14), Rgb::hex(0xF6E7CF));
    // The cap is painted after the stalk and covers its top end.
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.5, 0.02);
            cairo_curve_to(cr, -0.5, -0.6, 0.5, -0.6, 0.5, 0.02);
            cairo_curve_to(cr, 0.2, 0.1, -0.2, 0.1, -0.5, 0.02);
            cairo_close_path(cr);
        },
        c);
    if (!altered) {
        p.flat(E(-0.22, -0.15, 0.1, 0.08), kWhite);
        p.flat(E(0.08, -0.3, 0.11, 0.08), kWhite);
        p.flat(E(0.3, -0.1, 0.09, 0.07), kWhite);
    }
}

void butterfly(Painter& p, const Rgb& c, bool altered) {
    // Both sides come from the same numbers with x negated, which keeps the wings symmetric.
    // Altering changes only the shade of the lower wings, from lighter than the main colour to
    // darker.
    for (double s : {-1.0, 1.0}) {
        p.blob(E(s * 0.3, -0.15, 0.28, 0.26), c, 1.5);
        p.blob(E(s * 0.24, 0.22, 0.2, 0.18), altered ? c.darker(0.5) : c.lighter(0.25), 1.5);
        p.flat(C(s * 0.32, -0.17, 0.08), kWhite, 0.8);
    }
    p.blob(E(0, 0.02, 0.06, 0.38), kDark, 1);
    p.stroke(curve(0, -0.34, -0.08, -0.46, -0.17, -0.48), kDark, 1.5);
    p.stroke(curve(0, -0.34, 0.08, -0.46, 0.17, -0.48), kDark, 1.5);
}

// Tail and beak reach x = -0.65 and 0.65, which matches the width of 1.3 listed for this kind in
// the object table. A change to either tip has to be matched there.
void bird(Painter& p, const Rgb& c) {
    p.blob(poly({{-0.45, -0.05}, {-0.65, -0.2}, {-0.62, 0.12}}), c.darker(0.15), 1.5, false);
    p.blob(E(-0.05, 0.05, 0.45, 0.32), c);
    p.blob(C(0.33, -0.2, 0.22), c);
    p.blob(poly({{0.52, -0.24}, {0.65, -0.16}, {0.51, -0.1}}), kOrange, 1.2, false);
    eye(p, 0.4, -0.25, 0.05);
    p.blob(E(-0.1, 0.02, 0.22, 0.13), c.lighter(0.35), 1.5, false);
    p.stroke(line({{-0.05, 0.36}, {-0.05, 0.5}}), kOrange, 2);
    p.stroke(line({{0.12, 0.35}, {0.12, 0.5}}), kOrange, 2);
}

void bee(Painter& p, const Rgb& c, bool altered) {
    p.flat(E(-0.1, -0.3, 0.2, 0.15), kWhite, 0.85);
    p.flat(E(0.12, -0.32, 0.16, 0.13), kWhite, 0.85);
    p.blob(poly({{-0.42, 0.05}, {-0.62, 0.1}, {-0.42, 0.16}}), kDark, 1, false);
    p.blob(E(0, 0.1, 0.45, 0.3), c);
    cairo_save(p.cr());
    // The body's outline is repeated as a clip, with the same numbers, because the stripes are
    // taller than the body and would stick out above and below it.
    E(0, 0.1, 0.45, 0.3)(p.cr());
    cairo_clip(p.cr());
    p.flat(R(-0.22, -0.3, 0.12, 0.8), kDark);
    p.flat(R(0.04, -0.3, 0.12, 0.8), kDark);
    // The extra stripe lies at the tail end, where the clip trims it to the curve of the body.
    if (altered) {
        p.flat(R(-0.46, -0.3, 0.12, 0.8), kDark);
    }
    // Lifts the clip before the eye and the feeler; the feeler reaches beyond the body and would
    // otherwise be cut off.
    cairo_restore(p.cr());
    eye(p, 0.32, 0.03, 0.05);
    p.stroke(curve(0.3, -0.15, 0.38, -0.35, 0.5, -0.4), kDark, 1.5);
}

void ladybug(Painter& p, const Rgb& c) {
    p.blob(C(0.36, 0.05, 0.2), kDark, 1.5);
    p.blob(E(-0.05, 0.05, 0.45, 0.38), c);
    p.stroke(line({{0.38, 0.05}, {-0.5, 0.05}}), kDark, 1.5);
    // Naming std::pair in the first entry gives the list its element type; the bare braces after
    // it could not supply one.
    for (auto [x, y] : {std::pair{-0.25, -0.12}, {0.1, -0.15}, {-0.2, 0.24}, {0.12, 0.25}}) {
        p.flat(C(x, y, 0.07), kDark);
    }
    p.stroke(curve(0.45, -0.05, 0.55, -0.25, 0.62, -0.3), kDark, 1.5);
    p.flat(C(0.45, 0.0, 0.04), kWhite);
}

void snail(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.65, 0.45);
            cairo_line_to(cr, 0.45, 0.45);
            cairo_curve_to(cr, 0.6, 0.45, 0.6, 0.0, 0.5, -0.1);
            cairo_line_to(cr, 0.35, 0.25);
            cairo_line_to(cr, -0.6, 0.3);
            cairo_close_path(cr);
        },
        Rgb::hex(0xC9E29B));
    p.stroke(line({{0.48, -0.05}, {0.45, -0.35}}), kDark, 1.5);
    p.stroke(line({{0.55, -0.05}, {0.62, -0.32}}), kDark, 1.5);
    p.flat(C(0.45, -0.36, 0.04), kDark);
    p.flat(C(0.62, -0.33, 0.04), kDark);
    p.blob(C(-0.12, 0.0, 0.4), c);
    p.stroke(
        [](cairo_t* cr) {
            // The spiral turns 40 * 0.28 = 11.2 radians, a little under two turns, while its
            // radius shrinks from 0.32 to about 0.03. Dividing by 44 instead of 40 keeps it from
            // closing to a point. On an empty path the first cairo_line_to acts as a move, so no
            // separate start is needed.
            for (int i = 0; i <= 40; ++i) {
                const double a = i * 0.28;
                const double r = 0.32 * (1.0 - i / 44.0);
                cairo_line_to(cr, -0.12 + r * std::cos(a), r * std::sin(a));
            }
        },
        c.darker(0.4), 2);
}

void lilyPad(Painter& p, const Rgb& c, bool altered) {
    p.blob(
        [](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, 0, 0.12);
            // The scale squashes a unit circle into a flat ellipse. It is undone before the path
            // is painted, so that an outline is not squashed with it.
            cairo_scale(cr, 0.8, 0.36);
            cairo_move_to(cr, 0, 0);
            // The arc leaves out 0.35 radians on each side of straight up; with the lines to the
            // centre this forms the notch of the leaf.
            cairo_arc(cr, 0, 0, 1, -M_PI / 2 + 0.35, -M_PI / 2 - 0.35 + 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
        },
        Rgb::hex(0x5DBB4A), 1.5, false);
    // The altered pad has no flower, and since the caller's colour is used only for the petals, it
    // then has no effect.
    if (altered) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 3;
        p.blob(E(0.12 * std::cos(a), -0.1 + 0.12 * std::sin(a), 0.14, 0.14), c, 1.2, false);
    }
    p.blob(C(0, -0.1, 0.08), Rgb::hex(0xFFD447), 1, false);
}

// The foliage is always green; the colour shows only in the four dots on it.
void bush(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            Painter::circle(cr, -0.45, 0.15, 0.3);
            Painter::circle(cr, 0.45, 0.15, 0.3);
            Painter::circle(cr, -0.15, -0.05, 0.38);
            Painter::circle(cr, 0.2, -0.1, 0.38);
            Painter::roundRect(cr, -0.7, 0.05, 1.4, 0.42, 0.15);
        },
        kLeaf.darker(0.08), 2);
    for (auto [x, y] : {std::pair{-0.4, 0.1}, {0.05, -0.2}, {0.4, 0.12}, {-0.1, 0.22}}) {
        p.blob(C(x, y, 0.07), c, 1, false);
    }
}

void rock(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.7, 0.45);
            cairo_curve_to(cr, -0.75, 0.0, -0.45, -0.42, -0.05, -0.4);
            cairo_curve_to(cr, 0.45, -0.38, 0.72, 0.1, 0.7, 0.45);
            cairo_close_path(cr);
        },
        c);
    // The crack is derived from the rock's own colour, so it stays visible after recolouring.
    p.stroke(curve(0.1, -0.1, 0.25, 0.0, 0.3, 0.2), c.darker(0.3), 1.5);
}

void cloud(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            Painter::circle(cr, -0.5, 0.15, 0.3);
            Painter::circle(cr, -0.15, -0.05, 0.4);
            Painter::circle(cr, 0.3, 0.0, 0.35);
            Painter::circle(cr, 0.6, 0.2, 0.25);
            Painter::roundRect(cr, -0.8, 0.1, 1.6, 0.35, 0.17);
        },
        c, 1.5, false);
}

void sun(Painter& p, const Rgb& c) {
    // The rays go first, so that the disc covers their middle and leaves only the tips showing.
    p.blob(star(0, 0, 12, 0.5, 0.36), c.mix(Rgb::hex(0xFFB03A), 0.4), 1.5, false);
    p.blob(C(0, 0, 0.33), c);
    eye(p, -0.11, -0.04, 0.04);
    eye(p, 0.11, -0.04, 0.04);
    p.stroke(curve(-0.12, 0.1, 0, 0.2, 0.12, 0.1), kDark, 1.5);
}

} // namespace

// Kinds whose function takes no altered flag have no part in the object table either. A kind
// without a case here draws nothing and reports nothing, so a new nature object needs both its
// function and a case.
void drawNatureObject(Painter& p, Kind kind, const Rgb& colour, bool altered) {
    switch (kind) {
    case Kind::Flower:
        return flower(p, colour, altered);
    case Kind::Tulip:
        return tulip(p, colour, altered);
    case Kind::Mushroom:
        return mushroom(p, colour, altered);
    case Kind::Butterfly:
        return butterfly(p, colour, altered);
    case Kind::Bird:
        return bird(p, colour);
    case Kind::Bee:
        return bee(p, colour, altered);
    case Kind::Ladybug:
        return ladybug(p, colour);
    case Kind::Snail:
        return snail(p, colour);
    case Kind::LilyPad:
        return lilyPad(p, colour, altered);
    case Kind::Bush:
        return bush(p, colour);
    case Kind::Rock:
        return rock(p, colour);
    case Kind::Cloud:
        return cloud(p, colour);
    case Kind::Sun:
        return sun(p, colour);
    default:
        return;
    }
}

} // namespace assetgen
