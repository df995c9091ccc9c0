/*
 * Draws single objects as small vector pictures around the origin, with most coordinates within
 * about half a unit and y growing downwards, so the caller's transform decides size and position.
 * drawWorldObject picks the routine for a kind and passes on the base colour, from which the
 * routines derive lighter and darker shades. Where a routine takes the altered flag, it changes
 * one visible detail and leaves the rest as it was. Shapes are painted back to front, so the order
 * of calls decides what hides what, and each change to the clip or transform is undone before the
 * routine ends.
 */
#include "ObjectLibrary.hpp"
#include "Shapes.hpp"

namespace assetgen {
namespace {

using namespace shapes;

// The altered fish loses its two stripes. Tail and fin are painted first so that the body covers
// their inner ends.
void fish(Painter& p, const Rgb& c, bool altered) {
    p.blob(poly({{-0.4, 0.0}, {-0.74, -0.3}, {-0.7, 0.3}}), c.darker(0.1), 1.5, false);
    p.blob(poly({{-0.05, -0.25}, {0.1, -0.46}, {0.25, -0.25}}), c.darker(0.1), 1.5, false);
    p.blob(E(0.05, 0.0, 0.48, 0.3), c);
    cairo_save(p.cr());
    // Calling the shape with the context only traces its path, which the clip then takes over. The
    // numbers must equal those of the body above, because the stripes are taller than the body and
    // rely on the clip to end at its outline.
    E(0.05, 0.0, 0.48, 0.3)(p.cr());
    cairo_clip(p.cr());
    if (!altered) {
        p.flat(R(-0.17, -0.4, 0.12, 0.8), kWhite, 0.8);
        p.flat(R(0.1, -0.4, 0.1, 0.8), kWhite, 0.8);
    }
    // A cairo clip can only be narrowed, so restoring the saved state is how the full area comes
    // back for the eye and mouth.
    cairo_restore(p.cr());
    eye(p, 0.3, -0.06, 0.06);
    p.stroke(curve(0.42, 0.1, 0.46, 0.13, 0.5, 0.1), kDark, 1.5);
}

void starfish(Painter& p, const Rgb& c) {
    p.blob(star(0, 0.04, 5, 0.48, 0.22), c, 2);
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and steps by 72 degrees, with 0.24 being half the arm length, so one
        // dot falls midway along each arm. For i = 0 the dot is at (0, -0.2).
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.flat(C(0.24 * std::cos(a), 0.04 + 0.24 * std::sin(a), 0.03), c.lighter(0.5));
    }
    eye(p, -0.07, 0.0, 0.035);
    eye(p, 0.07, 0.0, 0.035);
}

void shell(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, 0, 0.45);
            cairo_line_to(cr, -0.48, -0.02);
            cairo_curve_to(cr, -0.45, -0.55, 0.45, -0.55, 0.48, -0.02);
            cairo_close_path(cr);
        },
        c);
    for (double x : {-0.3, -0.1, 0.1, 0.3}) {
        p.stroke(line({{0, 0.4}, {x, -0.3}}), c.darker(0.3), 1.5);
    }
    // Painted last to cover the point at (0, 0.4) where the ribs meet.
    p.blob(R(-0.12, 0.34, 0.24, 0.12, 0.04), c.darker(0.1), 1.2, false);
}

void crab(Painter& p, const Rgb& c) {
    // s mirrors everything to the other side. The inner loop adds a second leg that starts 0.12
    // lower but ends at the same foot.
    for (double s : {-1.0, 1.0}) {
        for (double k : {0.0, 0.12}) {
            p.stroke(line({{s * 0.3, 0.15 + k}, {s * 0.5, 0.3 + k}, {s * 0.55, 0.45}}), c.darker(0.2), 2);
        }
        p.stroke(line({{s * 0.3, -0.05}, {s * 0.52, -0.2}}), c.darker(0.1), 3);
        p.blob([s](cairo_t* cr) { Painter::circle(cr, s * 0.56, -0.3, 0.17); }, c, 1.5, false);
        // The claw's opening is a pale wedge painted on top, not a hole, so its colour does not
        // follow the background.
        p.flat(poly({{s * 0.56, -0.3}, {s * 0.5, -0.5}, {s * 0.7, -0.45}}), Rgb::hex(0xBFE8F2));
        p.stroke(line({{s * 0.1, -0.15}, {s * 0.13, -0.35}}), kDark, 1.5);
        eye(p, s * 0.13, -0.36, 0.06);
    }
    // Follows the loop so that the body hides the inner ends of the legs, arms and eye stalks.
    p.blob(E(0, 0.08, 0.36, 0.25), c);
    p.stroke(curve(-0.1, 0.15, 0, 0.22, 0.1, 0.15), kDark, 1.5);
}

void bubbles(Painter& p, const Rgb& c) {
    // Filled and outlined firmly enough to show against the water.
    for (auto [x, y, r] : {std::tuple{-0.12, 0.27, 0.22}, {0.16, -0.04, 0.16}, {-0.06, -0.33, 0.13}}) {
        p.flat(C(x, y, r), c, 0.6);
        p.stroke(C(x, y, r), kWhite, 2.5);
        // The glint sits up and to the left. Its farthest point is about 0.87 r from the centre,
        // so it stays within the bubble at any radius.
        p.flat(C(x - r * 0.4, y - r * 0.4, r * 0.3), kWhite);
    }
}

void seaweed(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            // Runs up the left edge to the tip at (0.05, -0.5) and back down the right, with
            // different bends on each side so that the width varies.
            cairo_move_to(cr, -0.12, 0.5);
            cairo_curve_to(cr, -0.3, 0.2, 0.1, 0.0, -0.15, -0.25);
            cairo_curve_to(cr, -0.25, -0.35, 0.0, -0.45, 0.05, -0.5);
            cairo_curve_to(cr, 0.15, -0.3, 0.0, -0.2, 0.12, -0.05);
            cairo_curve_to(cr, 0.25, 0.15, 0.05, 0.3, 0.12, 0.5);
            cairo_close_path(cr);
        },
        c);
}

// The altered ball lacks the two coloured side panels; the blue middle one stays.
void beachBall(Painter& p, const Rgb& c, bool altered) {
    p.blob(C(0, 0, 0.47), kWhite);
    cairo_save(p.cr());
    C(0, 0, 0.47)(p.cr());
    cairo_clip(p.cr());
    if (!altered) {
        p.flat(E(-0.4, 0, 0.22, 0.6), c);
        p.flat(E(0.4, 0, 0.22, 0.6), c);
    }
    p.flat(E(0, 0, 0.14, 0.6), Rgb::hex(0x5CB8E6));
    cairo_restore(p.cr());
    // The panels cover the inner half of the first outline, so it is drawn again. This has to wait
    // for the restore, as the clip would cut off the outer half of the line.
    p.stroke(C(0, 0, 0.47), c.darker(0.5), 2);
    p.flat(C(-0.15, -0.2, 0.08), kWhite, 0.6);
}

void bucket(Painter& p, const Rgb& c) {
    // The spade and the handle come before the bucket, which hides their lower ends and makes them
    // seem to stand inside and behind it.
    p.stroke(line({{0.2, 0.35}, {0.52, -0.45}}), Rgb::hex(0xB07A45), 3);
    p.blob(poly({{0.44, -0.5}, {0.58, -0.46}, {0.53, -0.3}, {0.42, -0.33}}), kGrey, 1.2, false);
    p.stroke(curve(-0.32, -0.1, -0.05, -0.55, 0.26, -0.1), kDark, 2);
    p.blob(poly({{-0.36, -0.12}, {0.3, -0.12}, {0.22, 0.46}, {-0.28, 0.46}}), c);
    p.flat(R(-0.36, -0.12, 0.66, 0.08), c.lighter(0.3));
}

void boat(Painter& p, const Rgb& c, bool altered) {
    p.stroke(line({{0, 0.15}, {0, -0.48}}), Rgb::hex(0x7A5230), 2.5);
    // The altered boat loses its white sail on the right; the mast and the tinted sail remain.
    if (!altered) {
        p.blob(poly({{0.04, -0.45}, {0.45, 0.08}, {0.04, 0.08}}), kWhite, 1.5, false);
    }
    p.blob(poly({{-0.04, -0.3}, {-0.35, 0.08}, {-0.04, 0.08}}), c.lighter(0.5), 1.5, false);
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.66, 0.15);
            cairo_line_to(cr, 0.66, 0.15);
            cairo_curve_to(cr, 0.5, 0.45, 0.3, 0.45, 0.2, 0.45);
            cairo_line_to(cr, -0.45, 0.45);
            cairo_close_path(cr);
        },
        c);
    p.flat(C(-0.2, 0.3, 0.05), kWhite);
    p.flat(C(0.1, 0.3, 0.05), kWhite);
}

void starShape(Painter& p, const Rgb& c) {
    p.blob(star(0, 0.04, 5, 0.5, 0.23), c, 2);
    eye(p, -0.08, 0.02, 0.04);
    eye(p, 0.08, 0.02, 0.04);
}

// The altered planet has no ring. Its ball and band repeat the numbers used further down, so the
// two versions differ in the ring alone; change both places together.
void planet(Painter& p, const Rgb& c, bool altered) {
    if (altered) {
        p.blob(C(0, 0, 0.36), c);
        p.flat(E(-0.05, 0.12, 0.28, 0.05), c.darker(0.15), 0.7);
        return;
    }
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    // Back half of the ring, then the ball, then the front half over it.
    p.stroke(
        [](cairo_t* k) {
            // Scaling turns a unit circle into a flat ellipse. The scale is undone before the path
            // is stroked, since otherwise the pen would be squashed too and the line would vary in
            // thickness.
            cairo_save(k);
            cairo_scale(k, 0.72, 0.16);
            // Going from 0 to pi in the negative direction passes over the top, giving the half
            // that the ball then partly hides.
            cairo_arc_negative(k, 0, 0, 1, 0, M_PI);
            cairo_restore(k);
        },
        Rgb::hex(0xF3D8A0), 5);
    cairo_restore(cr);
    p.blob(C(0, 0, 0.36), c);
    p.flat(E(-0.05, 0.12, 0.28, 0.05), c.darker(0.15), 0.7);
    cairo_save(cr);
    // The same tilt and scale as for the back half, so the two arcs meet at the ring's ends.
    cairo_rotate(cr, -0.35);
    p.stroke(
        [](cairo_t* k) {
            cairo_save(k);
            cairo_scale(k, 0.72, 0.16);
            // The positive direction passes underneath, giving the half in front of the ball.
            cairo_arc(k, 0, 0, 1, 0, M_PI);
            cairo_restore(k);
        },
        Rgb::hex(0xF3D8A0), 5);
    cairo_restore(cr);
}

void rocket(Painter& p, const Rgb& c, bool altered) {
    p.blob(poly({{-0.14, 0.38}, {0.14, 0.38}, {0.08, 0.5}, {-0.08, 0.5}}), Rgb::hex(0xFFA23A), 1.2, false);
    // The altered rocket's fins take the hull's own colour instead of a shade of c.
    const Rgb fins = altered ? Rgb::hex(0xF2F0EA) : c.darker(0.15);
    p.blob(poly({{-0.15, 0.05}, {-0.34, 0.4}, {-0.12, 0.34}}), fins, 1.5, false);
    p.blob(poly({{0.15, 0.05}, {0.34, 0.4}, {0.12, 0.34}}), fins, 1.5, false);
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, 0, -0.5);
            cairo_curve_to(cr, 0.22, -0.35, 0.2, 0.1, 0.15, 0.38);
            cairo_line_to(cr, -0.15, 0.38);
            cairo_curve_to(cr, -0.2, 0.1, -0.22, -0.35, 0, -0.5);
            cairo_close_path(cr);
        },
        Rgb::hex(0xF2F0EA));
    p.blob(C(0, -0.08, 0.09), kGlass, 2);
    // Lies over the hull's tip, so it must follow the hull; its point stops 0.01 short to leave
    // the outline visible.
    p.flat(poly({{-0.12, -0.33}, {0.12, -0.33}, {0.0, -0.49}}), c);
}

void ufo(Painter& p, const Rgb& c, bool altered) {
    p.blob(E(0, -0.1, 0.25, 0.25), kGlass, 1.5);
    // The disc covers the lower part of the dome, leaving only its top showing.
    p.blob(E(0, 0.1, 0.72, 0.2), c);
    for (double x : {-0.4, 0.0, 0.4}) {
        p.flat(C(x, 0.12, 0.06), kYellow);
    }
    // The altered version has no light beam. The beam starts at y = 0.25, slightly inside the
    // disc's lower edge, so the two join without a gap.
    if (!altered) {
        p.flat(poly({{-0.2, 0.25}, {0.2, 0.25}, {0.35, 0.5}, {-0.35, 0.5}}), kYellow, 0.6);
    }
}

void moon(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_arc(cr, 0, 0, 0.48, M_PI * 0.4, M_PI * 1.6);
            // The outer edge runs from 72 to 288 degrees round the left side. This smaller,
            // shifted circle is followed backwards from 261 to 99 degrees, so the path returns
            // along the inner edge and encloses a crescent open to the right.
            cairo_arc_negative(cr, 0.14, -0.04, 0.38, M_PI * 1.45, M_PI * 0.55);
            cairo_close_path(cr);
        },
        c, 2);
    eye(p, -0.25, -0.05, 0.04);
}

void comet(Painter& p, const Rgb& c, bool altered) {
    // The altered comet is just its head. The tail's blunt end at x = 0.3 reaches 0.25 up and
    // down, and the head is about 0.26 high there, so painting the head afterwards covers it.
    if (!altered) {
        p.flat(poly({{0.3, -0.25}, {-0.78, -0.1}, {0.3, 0.25}}), c.lighter(0.5), 0.7);
        p.flat(poly({{0.3, -0.14}, {-0.5, -0.05}, {0.3, 0.14}}), kWhite, 0.7);
    }
    p.blob(C(0.45, 0, 0.3), c, 2);
}

void car(Painter& p, const Rgb& c, bool altered) {
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.45, -0.05);
            cairo_line_to(cr, -0.3, -0.4);
            cairo_line_to(cr, 0.25, -0.4);
            cairo_line_to(cr, 0.45, -0.05);
            cairo_close_path(cr);
        },
        altered ? kWhite : c.darker(0.05));
    // Cabin and panes reach slightly below -0.1, where the body begins, so the body painted next
    // gives them a clean lower edge. In the altered car only the cabin colour changes.
    p.flat(poly({{-0.35, -0.08}, {-0.25, -0.33}, {-0.04, -0.33}, {-0.04, -0.08}}), kGlass);
    p.flat(poly({{0.04, -0.08}, {0.04, -0.33}, {0.22, -0.33}, {0.35, -0.08}}), kGlass);
    p.blob(R(-0.75, -0.1, 1.5, 0.38, 0.14), c);
    p.flat(C(0.7, 0.02, 0.05), kYellow);
    p.blob(C(-0.42, 0.28, 0.17), kDark.lighter(0.1), 1.5, false);
    p.blob(C(0.42, 0.28, 0.17), kDark.lighter(0.1), 1.5, false);
    p.flat(C(-0.42, 0.28, 0.07), kGrey);
    p.flat(C(0.42, 0.28, 0.07), kGrey);
}

void window(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.4, -0.5, 0.8, 1.0, 0.06), c, 2, false);
    // The altered window has its blind down.
    p.flat(R(-0.32, -0.42, 0.64, 0.84, 0.03), altered ? Rgb::hex(0x4A5878) : kGlass);
    p.flat(poly({{-0.32, -0.1}, {-0.1, -0.42}, {0.05, -0.42}, {-0.32, 0.1}}), kWhite, 0.6);
    // The bars use the frame colour and come after the pane and its sheen, so they cross both,
    // with the blind up or down.
    p.flat(R(-0.03, -0.42, 0.06, 0.84), c);
    p.flat(R(-0.32, -0.03, 0.64, 0.06), c);
}

void balloon(Painter& p, const Rgb& c) {
    p.stroke(curve(0, 0.2, 0.12, 0.35, 0.02, 0.5), kDark, 1.5);
    p.blob(E(0, -0.14, 0.27, 0.34), c);
    p.blob(poly({{-0.05, 0.24}, {0.05, 0.24}, {0.0, 0.19}}), c, 1.2, false);
}

void kite(Painter& p, const Rgb& c) {
    p.stroke(curve(0.0, 0.1, 0.25, 0.3, 0.05, 0.5), kDark, 1.5);
    // Two small bows at different distances down the string.
    for (double t : {0.25, 0.4}) {
        p.blob(poly({{0.12 - 0.06, 0.1 + t}, {0.12 + 0.06, 0.1 + t - 0.03}, {0.12 + 0.02, 0.1 + t + 0.05}}),
               kYellow, 1, false);
    }
    p.blob(poly({{0.0, -0.5}, {0.3, -0.2}, {0.0, 0.1}, {-0.3, -0.2}}), c);
    cairo_save(p.cr());
    poly({{0.0, -0.5}, {0.3, -0.2}, {0.0, 0.1}, {-0.3, -0.2}})(p.cr());
    cairo_clip(p.cr());
    // Whitens two opposite quarters, upper right and lower left, for a four-panel pattern.
    p.flat(poly({{0.0, -0.5}, {0.3, -0.2}, {0.0, -0.2}}), kWhite, 0.5);
    p.flat(poly({{0.0, 0.1}, {-0.3, -0.2}, {0.0, -0.2}}), kWhite, 0.5);
    cairo_restore(p.cr());
}

void hydrant(Painter& p, const Rgb& c, bool altered) {
    p.blob(R(-0.3, 0.4, 0.6, 0.1, 0.03), c.darker(0.2), 1.5, false);
    // This wide bar goes behind the barrel, so only its ends stick out as side outlets. The
    // altered hydrant differs in its grey cap.
    p.blob(R(-0.35, -0.1, 0.7, 0.16, 0.07), c.darker(0.1), 1.5, false);
    p.blob(R(-0.2, -0.3, 0.4, 0.72, 0.08), c);
    p.blob(E(0, -0.32, 0.24, 0.16), altered ? kGrey : c.darker(0.05));
    p.blob(C(0, -0.48, 0.05), c.darker(0.2), 1, false);
    p.flat(C(0, 0.1, 0.07), kGrey);
}

} // namespace

// Only ten of the twenty kinds handled here receive altered; the others look the same with either
// value, so a visible difference has to come from elsewhere, such as the colour.
void drawWorldObject(Painter& p, Kind kind, const Rgb& colour, bool altered) {
    switch (kind) {
    case Kind::Fish:
        return fish(p, colour, altered);
    case Kind::Starfish:
        return starfish(p, colour);
    case Kind::Shell:
        return shell(p, colour);
    case Kind::Crab:
        return crab(p, colour);
    case Kind::Bubbles:
        return bubbles(p, colour);
    case Kind::Seaweed:
        return seaweed(p, colour);
    case Kind::BeachBall:
        return beachBall(p, colour, altered);
    case Kind::Bucket:
        return bucket(p, colour);
    case Kind::Boat:
        return boat(p, colour, altered);
    case Kind::Star:
        return starShape(p, colour);
    case Kind::Planet:
        return planet(p, colour, altered);
    case Kind::Rocket:
        return rocket(p, colour, altered);
    case Kind::Ufo:
        return ufo(p, colour, altered);
    case Kind::Moon:
        return moon(p, colour);
    case Kind::Comet:
        return comet(p, colour, altered);
    case Kind::Car:
        return car(p, colour, altered);
    case Kind::Window:
        return window(p, colour, altered);
    case Kind::Balloon:
        return balloon(p, colour);
    case Kind::Kite:
        return kite(p, colour);
    case Kind::Hydrant:
        return hydrant(p, colour, altered);
    // A kind without a case draws nothing and reports no error.
    default:
        return;
    }
}

} // namespace assetgen
