/*
 * Draws eight animals as layered vector shapes, with drawAnimalObject choosing the helper that
 * matches the requested Kind. The helpers share one small coordinate system with its origin near
 * the middle of the animal and y growing downwards, so feet lie close to y = 0.5. They keep no
 * state: each paints straight onto the Painter it is given, and a later shape covers an earlier
 * one, so the order of calls inside a helper is part of the drawing. Most colours derive from the
 * one passed in, by darkening or lightening it.
 */
#include "ObjectLibrary.hpp"
#include "Shapes.hpp"

namespace assetgen {
namespace {

using namespace shapes;

// The altered form differs in face colour alone; outline, legs and fleece stay identical, so the
// change doesn't move anything.
void sheep(Painter& p, const Rgb& c, bool altered) {
    // Legs come first so that the fleece hides their tops: they run from y = 0.2 to 0.5, and the
    // fleece reaches down to about 0.37.
    for (double x : {-0.35, -0.12, 0.12, 0.32}) {
        p.blob(R(x - 0.05, 0.2, 0.1, 0.3, 0.04), kDark, 1, false);
    }
    p.blob(
        [](cairo_t* cr) {
            // Ten circles spaced 36 degrees apart on an ellipse make the scalloped edge of the
            // fleece. For i = 0 the centre is (0.36, 0), so the edge reaches x = 0.52. The ellipse
            // added afterwards fills the middle that the ring leaves open.
            for (int i = 0; i < 10; ++i) {
                const double a = i * 2 * M_PI / 10;
                Painter::circle(cr, -0.02 + 0.38 * std::cos(a), 0.0 + 0.22 * std::sin(a), 0.16);
            }
            Painter::ellipse(cr, -0.02, 0.0, 0.4, 0.25);
        },
        c, 1.5);
    // The same face colour serves the head and the tuft above it, so both switch together from
    // dark to nearly white.
    const Rgb face = altered ? kWhite.darker(0.04) : kDark.lighter(0.15);
    p.blob(E(0.47, -0.14, 0.18, 0.2), face, 1.5);
    p.blob(E(0.4, -0.3, 0.1, 0.06), face, 1, false);
    p.flat(C(0.52, -0.17, 0.035), kWhite);
}

void chicken(Painter& p, const Rgb& c) {
    // The legs start at y = 0.3, inside the body that is painted next and ends at 0.36, so no gap
    // shows at the join.
    p.stroke(line({{-0.05, 0.3}, {-0.05, 0.48}}), kOrange, 2.5);
    p.stroke(line({{0.12, 0.3}, {0.12, 0.48}}), kOrange, 2.5);
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.5, -0.2);
            cairo_curve_to(cr, -0.35, 0.0, -0.1, -0.05, 0.15, -0.05);
            cairo_line_to(cr, 0.2, -0.3);
            cairo_curve_to(cr, 0.3, -0.45, 0.45, -0.4, 0.45, -0.2);
            cairo_curve_to(cr, 0.48, 0.3, 0.2, 0.36, 0.0, 0.36);
            cairo_curve_to(cr, -0.35, 0.36, -0.5, 0.1, -0.5, -0.2);
            cairo_close_path(cr);
        },
        c);
    p.blob(C(0.28, -0.45, 0.06), Rgb::hex(0xE8453C), 1, false);
    p.blob(C(0.37, -0.43, 0.055), Rgb::hex(0xE8453C), 1, false);
    p.blob(poly({{0.44, -0.27}, {0.53, -0.22}, {0.44, -0.18}}), kOrange, 1, false);
    eye(p, 0.34, -0.28, 0.04);
    p.blob(E(-0.05, 0.1, 0.2, 0.12), c.darker(0.1), 1.2, false);
}

void pig(Painter& p, const Rgb& c) {
    for (double x : {-0.35, -0.15, 0.12, 0.3}) {
        p.blob(R(x - 0.06, 0.2, 0.12, 0.28, 0.04), c.darker(0.15), 1.2, false);
    }
    p.stroke(curve(-0.5, -0.02, -0.68, -0.15, -0.6, -0.2), c.darker(0.3), 2);
    p.blob(E(-0.05, 0.02, 0.48, 0.3), c);
    // The head goes over the body, then the ear and snout over the head, and the nostrils over the
    // snout; reordering these would bury the smaller parts.
    p.blob(C(0.42, -0.14, 0.22), c);
    p.blob(poly({{0.3, -0.3}, {0.36, -0.48}, {0.45, -0.32}}), c.darker(0.1), 1.2, false);
    p.blob(E(0.6, -0.1, 0.08, 0.1), c.darker(0.12), 1.2, false);
    p.flat(C(0.59, -0.13, 0.018), kDark);
    p.flat(C(0.59, -0.07, 0.018), kDark);
    eye(p, 0.44, -0.2, 0.035);
}

void cat(Painter& p, const Rgb& c) {
    p.stroke(curve(-0.25, 0.4, -0.62, 0.35, -0.45, -0.05), c.darker(0.1), 5);
    p.blob(E(-0.05, 0.18, 0.3, 0.3), c);
    // The ears are painted before the head, which covers their lower edges and makes them look
    // attached.
    p.blob(poly({{-0.02, -0.4}, {0.04, -0.5}, {0.14, -0.36}}), c, 1.5, false);
    p.blob(poly({{0.24, -0.36}, {0.36, -0.5}, {0.4, -0.36}}), c, 1.5, false);
    p.blob(E(0.2, -0.22, 0.24, 0.2), c);
    eye(p, 0.12, -0.24, 0.035);
    eye(p, 0.3, -0.24, 0.035);
    p.flat(poly({{0.19, -0.16}, {0.23, -0.16}, {0.21, -0.13}}), kPink);
    p.blob(E(-0.02, 0.44, 0.1, 0.05), c.lighter(0.3), 1, false);
    p.blob(E(0.18, 0.44, 0.1, 0.05), c.lighter(0.3), 1, false);
}

void duck(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.58, -0.05);
            cairo_curve_to(cr, -0.4, 0.0, -0.2, 0.0, 0.05, -0.02);
            cairo_curve_to(cr, 0.4, -0.05, 0.5, 0.4, 0.1, 0.42);
            cairo_line_to(cr, -0.25, 0.42);
            cairo_curve_to(cr, -0.5, 0.42, -0.6, 0.2, -0.58, -0.05);
            cairo_close_path(cr);
        },
        c);
    p.blob(C(0.22, -0.22, 0.22), c);
    p.blob(E(0.5, -0.16, 0.11, 0.06), kOrange, 1.2, false);
    eye(p, 0.28, -0.28, 0.04);
    p.blob(E(-0.15, 0.18, 0.2, 0.1), c.darker(0.08), 1.2, false);
}

void frog(Painter& p, const Rgb& c) {
    p.blob(E(-0.3, 0.34, 0.26, 0.12), c.darker(0.1), 1.5, false);
    p.blob(E(0.32, 0.38, 0.2, 0.1), c.darker(0.1), 1.5, false);
    p.blob(E(0, 0.12, 0.46, 0.3), c);
    p.flat(E(0.05, 0.2, 0.26, 0.15), c.lighter(0.4));
    // The eyes stand on top of the head, each a body-coloured bump with the eye shifted 0.03 to
    // the right of the bump's centre.
    for (double x : {-0.08, 0.3}) {
        p.blob(C(x, -0.22, 0.15), c, 1.5, false);
        eye(p, x + 0.03, -0.23, 0.07);
    }
    p.stroke(curve(0.05, 0.06, 0.22, 0.16, 0.42, 0.04), kDark, 1.5);
    p.flat(E(0.34, 0.14, 0.05, 0.03), kPink, 0.8);
}

void owl(Painter& p, const Rgb& c) {
    p.blob(poly({{-0.34, -0.3}, {-0.3, -0.5}, {-0.12, -0.36}}), c.darker(0.1), 1.5, false);
    p.blob(poly({{0.34, -0.3}, {0.3, -0.5}, {0.12, -0.36}}), c.darker(0.1), 1.5, false);
    p.blob(E(0, 0.05, 0.38, 0.44), c);
    p.flat(E(0, 0.2, 0.24, 0.24), c.lighter(0.45));
    // The sign s mirrors one set of numbers about x = 0: the eyes land at -0.15 and 0.15, the
    // wings at -0.34 and 0.34.
    for (double s : {-1.0, 1.0}) {
        p.blob(C(s * 0.15, -0.18, 0.13), kWhite, 1.5, false);
        eye(p, s * 0.15, -0.18, 0.07);
        p.blob(E(s * 0.34, 0.1, 0.08, 0.22), c.darker(0.15), 1.2, false);
    }
    p.blob(poly({{-0.05, -0.07}, {0.05, -0.07}, {0.0, 0.03}}), Rgb::hex(0xF59A2F), 1, false);
    p.blob(E(-0.1, 0.47, 0.08, 0.03), Rgb::hex(0xF59A2F), 1, false);
    p.blob(E(0.1, 0.47, 0.08, 0.03), Rgb::hex(0xF59A2F), 1, false);
}

void dog(Painter& p, const Rgb& c, bool altered) {
    p.stroke(curve(-0.42, -0.02, -0.6, -0.2, -0.55, -0.35), c.darker(0.2), 4);
    for (double x : {-0.32, -0.15, 0.12, 0.28}) {
        p.blob(R(x - 0.06, 0.15, 0.12, 0.33, 0.05), c.darker(0.08), 1.2, false);
    }
    p.blob(E(-0.05, 0.08, 0.42, 0.2), c);
    // The patch must follow the body, which would otherwise paint over it. It is drawn flat and
    // stays within the body's ellipse.
    if (altered) {
        p.flat(E(-0.12, 0.02, 0.2, 0.12), c.darker(0.55));
    }
    p.blob(C(0.38, -0.18, 0.2), c);
    p.blob(E(0.56, -0.1, 0.1, 0.07), c.lighter(0.3), 1.2, false);
    p.flat(C(0.64, -0.12, 0.035), kDark);
    p.blob(E(0.28, -0.22, 0.08, 0.17), c.darker(0.35), 1.2, false);
    eye(p, 0.42, -0.24, 0.035);
    p.flat(R(0.24, -0.02, 0.2, 0.05, 0.02), Rgb::hex(0xE8453C));
}

} // namespace

// The altered flag reaches just the sheep and the dog. For the other kinds it is ignored, so
// asking for an altered cat gives the ordinary cat.
void drawAnimalObject(Painter& p, Kind kind, const Rgb& colour, bool altered) {
    switch (kind) {
    case Kind::Sheep:
        return sheep(p, colour, altered);
    case Kind::Chicken:
        return chicken(p, colour);
    case Kind::Pig:
        return pig(p, colour);
    case Kind::Cat:
        return cat(p, colour);
    case Kind::Duck:
        return duck(p, colour);
    case Kind::Frog:
        return frog(p, colour);
    case Kind::Owl:
        return owl(p, colour);
    case Kind::Dog:
        return dog(p, colour, altered);
    // A kind that isn't an animal listed here draws nothing and raises no error, so a new animal
    // needs a case as well as a helper.
    default:
        return;
    }
}

} // namespace assetgen
