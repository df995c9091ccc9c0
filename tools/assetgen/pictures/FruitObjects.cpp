/*
 * Draws one fruit or vegetable from vector shapes around the origin, about a unit in size, with
 * negative y upwards. drawFruitObject picks the function for the kind, and that function paints
 * back to front, so a later shape covers an earlier one and the order of calls matters. The
 * caller's colour goes to the body, while stems and leaves have fixed colours. The altered flag
 * reaches cherry and carrot alone; the other kinds look the same with or without it.
 */
#include "ObjectLibrary.hpp"
#include "Shapes.hpp"

namespace assetgen {
namespace {

using namespace shapes;

void apple(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            // The right half runs down from the dip and the left half mirrors it, so a changed x
            // needs its negated partner changed too. The control points at y -0.42 lift the
            // shoulders to about -0.31, above the dip at -0.22.
            cairo_move_to(cr, 0, -0.22);
            cairo_curve_to(cr, 0.25, -0.42, 0.5, -0.25, 0.45, 0.05);
            cairo_curve_to(cr, 0.42, 0.35, 0.2, 0.5, 0, 0.42);
            cairo_curve_to(cr, -0.2, 0.5, -0.42, 0.35, -0.45, 0.05);
            cairo_curve_to(cr, -0.5, -0.25, -0.25, -0.42, 0, -0.22);
            cairo_close_path(cr);
        },
        c);
    p.stroke(curve(0, -0.2, 0.0, -0.35, 0.06, -0.48), Rgb::hex(0x7A5230), 2.5);
    leaf(p, 0.05, -0.36, 0.3, -0.4);
}

void pear(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, 0, -0.36);
            cairo_curve_to(cr, 0.16, -0.36, 0.16, -0.1, 0.3, 0.05);
            cairo_curve_to(cr, 0.48, 0.3, 0.3, 0.48, 0, 0.48);
            cairo_curve_to(cr, -0.3, 0.48, -0.48, 0.3, -0.3, 0.05);
            cairo_curve_to(cr, -0.16, -0.1, -0.16, -0.36, 0, -0.36);
            cairo_close_path(cr);
        },
        c);
    p.stroke(curve(0, -0.34, 0.02, -0.42, 0.08, -0.48), Rgb::hex(0x7A5230), 2.5);
    leaf(p, 0.03, -0.4, 0.26, -0.2);
}

void cherry(Painter& p, const Rgb& c, bool altered) {
    // An altered cherry loses its left stem and left fruit together, so both tests must agree.
    // Stems come before fruits so that each fruit hides the lower end of its stem.
    if (!altered) {
        p.stroke(curve(-0.22, 0.15, -0.15, -0.25, 0.05, -0.45), kStem, 2.5);
    }
    p.stroke(curve(0.22, 0.2, 0.15, -0.2, 0.05, -0.45), kStem, 2.5);
    leaf(p, 0.05, -0.45, 0.3, -0.1);
    if (!altered) {
        p.blob(C(-0.22, 0.25, 0.22), c);
    }
    p.blob(C(0.22, 0.28, 0.21), c);
}

void orange(Painter& p, const Rgb& c) {
    p.blob(C(0, 0.04, 0.45), c);
    // The first entry fixes the element type for the whole list. It must hold two doubles: an int
    // there would cut the fractions off the other entries.
    for (auto [x, y] : {std::pair{-0.15, 0.1}, {0.1, 0.22}, {0.2, -0.05}, {-0.05, 0.3}}) {
        p.flat(C(x, y, 0.025), c.darker(0.25));
    }
    leaf(p, 0.0, -0.38, 0.28, -0.6);
}

void banana(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.6, -0.22);
            cairo_curve_to(cr, -0.45, 0.35, 0.35, 0.45, 0.62, -0.05);
            cairo_curve_to(cr, 0.3, 0.15, -0.3, 0.1, -0.5, -0.3);
            cairo_close_path(cr);
        },
        c);
    p.flat(R(-0.66, -0.36, 0.14, 0.12, 0.04), Rgb::hex(0x6B4A2B));
}

void carrot(Painter& p, const Rgb& c, bool altered) {
    for (double a : {-0.35, 0.0, 0.35}) {
        // Leaving on the first pass means an altered carrot gets no greens at all.
        if (altered) {
            break;
        }
        // Each leaf turns about (0, -0.25), near the top of the root, and the save and restore
        // keep one leaf's turn from adding to the next. The root is painted afterwards and covers
        // the leaf bases.
        cairo_save(p.cr());
        cairo_translate(p.cr(), 0, -0.25);
        cairo_rotate(p.cr(), a);
        p.blob(E(0, -0.1, 0.06, 0.14), kLeaf, 1.2, false);
        cairo_restore(p.cr());
    }
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.2, -0.22);
            cairo_curve_to(cr, -0.2, -0.3, 0.2, -0.3, 0.2, -0.22);
            cairo_curve_to(cr, 0.15, 0.1, 0.05, 0.4, -0.02, 0.48);
            cairo_curve_to(cr, -0.1, 0.3, -0.2, 0.0, -0.2, -0.22);
            cairo_close_path(cr);
        },
        c);
    p.stroke(line({{-0.12, -0.05}, {0.0, -0.05}}), c.darker(0.35), 1.5);
    p.stroke(line({{0.04, 0.14}, {0.12, 0.14}}), c.darker(0.35), 1.5);
}

void strawberry(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, 0, -0.28);
            cairo_curve_to(cr, 0.35, -0.4, 0.5, -0.15, 0.3, 0.15);
            cairo_curve_to(cr, 0.18, 0.35, 0.05, 0.48, 0, 0.48);
            cairo_curve_to(cr, -0.05, 0.48, -0.18, 0.35, -0.3, 0.15);
            cairo_curve_to(cr, -0.5, -0.15, -0.35, -0.4, 0, -0.28);
            cairo_close_path(cr);
        },
        c);
    for (auto [x, y] :
         {std::pair{-0.15, -0.08}, {0.12, -0.1}, {0.0, 0.08}, {-0.12, 0.2}, {0.13, 0.18}, {0.0, 0.32}}) {
        p.flat(E(x, y, 0.025, 0.04), kYellow);
    }
    p.blob(star(0, -0.32, 5, 0.2, 0.07), kLeaf, 1.2, false);
}

void pumpkin(Painter& p, const Rgb& c) {
    p.blob(R(-0.05, -0.5, 0.1, 0.2, 0.03), Rgb::hex(0x6E8B3D), 1.5, false);
    p.blob(E(-0.3, 0.08, 0.3, 0.38), c);
    p.blob(E(0.3, 0.08, 0.3, 0.38), c);
    // The side lobes meet at x 0, so the middle lobe goes last to cover the seam.
    p.blob(E(0, 0.08, 0.28, 0.4), c.lighter(0.08));
}

} // namespace

void drawFruitObject(Painter& p, Kind kind, const Rgb& colour, bool altered) {
    switch (kind) {
    case Kind::Apple:
        return apple(p, colour);
    case Kind::Pear:
        return pear(p, colour);
    case Kind::Cherry:
        return cherry(p, colour, altered);
    case Kind::Orange:
        return orange(p, colour);
    case Kind::Banana:
        return banana(p, colour);
    case Kind::Carrot:
        return carrot(p, colour, altered);
    case Kind::Strawberry:
        return strawberry(p, colour);
    case Kind::Pumpkin:
        return pumpkin(p, colour);
    default:
        return;
    }
}

} // namespace assetgen
