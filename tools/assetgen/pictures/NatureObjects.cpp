#include "ObjectLibrary.hpp"
#include "Shapes.hpp"

namespace assetgen {
namespace {

using namespace shapes;

const Rgb kLeaf = Rgb::hex(0x5DBB4A);
const Rgb kStem = Rgb::hex(0x4E9A3C);
const Rgb kDark = Rgb::hex(0x3A2E39);
const Rgb kWhite = Rgb::hex(0xFFFDF7);
const Rgb kYellow = Rgb::hex(0xFFD447);
const Rgb kOrangeBeak = Rgb::hex(0xF59A2F);
const Rgb kPink = Rgb::hex(0xF7A8B8);

void eye(Painter& p, double x, double y, double r) {
    p.flat(C(x, y, r), kDark);
    p.flat(C(x - r * 0.35, y - r * 0.35, r * 0.38), kWhite);
}

void leaf(Painter& p, double x, double y, double len, double angle) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    p.blob(E(len / 2, 0, len / 2, len / 5), kLeaf, 1.5, false);
    cairo_restore(cr);
}

void flower(Painter& p, const Rgb& c) {
    p.stroke(curve(0, 0.48, 0.04, 0.2, 0, -0.15), kStem, 3);
    leaf(p, 0.0, 0.3, 0.3, -0.5);
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        p.blob(C(0.18 * std::cos(a), -0.2 + 0.18 * std::sin(a), 0.13), c, 1.5, false);
    }
    p.blob(C(0, -0.2, 0.1), kYellow, 1.5);
}

void tulip(Painter& p, const Rgb& c) {
    p.stroke(line({{0, 0.48}, {0, -0.1}}), kStem, 3);
    leaf(p, 0.0, 0.38, 0.28, -0.9);
    leaf(p, 0.0, 0.3, 0.26, -2.3);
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
}

void mushroom(Painter& p, const Rgb& c) {
    p.blob(R(-0.17, -0.05, 0.34, 0.52, 0.14), Rgb::hex(0xF6E7CF));
    p.blob(
        [](cairo_t* cr) {
            cairo_move_to(cr, -0.5, 0.02);
            cairo_curve_to(cr, -0.5, -0.6, 0.5, -0.6, 0.5, 0.02);
            cairo_curve_to(cr, 0.2, 0.1, -0.2, 0.1, -0.5, 0.02);
            cairo_close_path(cr);
        },
        c);
    p.flat(E(-0.22, -0.15, 0.08, 0.06), kWhite);
    p.flat(E(0.08, -0.28, 0.09, 0.07), kWhite);
    p.flat(E(0.28, -0.08, 0.07, 0.05), kWhite);
}

void butterfly(Painter& p, const Rgb& c) {
    for (double s : {-1.0, 1.0}) {
        p.blob(E(s * 0.3, -0.15, 0.28, 0.26), c, 1.5);
        p.blob(E(s * 0.24, 0.22, 0.2, 0.18), c.lighter(0.25), 1.5);
        p.flat(C(s * 0.32, -0.17, 0.08), kWhite, 0.8);
    }
    p.blob(E(0, 0.02, 0.06, 0.38), kDark, 1);
    p.stroke(curve(0, -0.34, -0.08, -0.46, -0.17, -0.48), kDark, 1.5);
    p.stroke(curve(0, -0.34, 0.08, -0.46, 0.17, -0.48), kDark, 1.5);
}

void bird(Painter& p, const Rgb& c) {
    p.blob(poly({{-0.45, -0.05}, {-0.65, -0.2}, {-0.62, 0.12}}), c.darker(0.15), 1.5, false);
    p.blob(E(-0.05, 0.05, 0.45, 0.32), c);
    p.blob(C(0.33, -0.2, 0.22), c);
    p.blob(poly({{0.52, -0.24}, {0.65, -0.16}, {0.51, -0.1}}), kOrangeBeak, 1.2, false);
    eye(p, 0.4, -0.25, 0.05);
    p.blob(E(-0.1, 0.02, 0.22, 0.13), c.lighter(0.35), 1.5, false);
    p.stroke(line({{-0.05, 0.36}, {-0.05, 0.5}}), kOrangeBeak, 2);
    p.stroke(line({{0.12, 0.35}, {0.12, 0.5}}), kOrangeBeak, 2);
}

void bee(Painter& p, const Rgb& c) {
    p.flat(E(-0.1, -0.3, 0.2, 0.15), kWhite, 0.85);
    p.flat(E(0.12, -0.32, 0.16, 0.13), kWhite, 0.85);
    p.blob(poly({{-0.42, 0.05}, {-0.62, 0.1}, {-0.42, 0.16}}), kDark, 1, false);
    p.blob(E(0, 0.1, 0.45, 0.3), c);
    cairo_save(p.cr());
    E(0, 0.1, 0.45, 0.3)(p.cr());
    cairo_clip(p.cr());
    p.flat(R(-0.22, -0.3, 0.12, 0.8), kDark);
    p.flat(R(0.04, -0.3, 0.12, 0.8), kDark);
    cairo_restore(p.cr());
    eye(p, 0.32, 0.03, 0.05);
    p.stroke(curve(0.3, -0.15, 0.38, -0.35, 0.5, -0.4), kDark, 1.5);
}

void ladybug(Painter& p, const Rgb& c) {
    p.blob(C(0.36, 0.05, 0.2), kDark, 1.5);
    p.blob(E(-0.05, 0.05, 0.45, 0.38), c);
    p.stroke(line({{0.38, 0.05}, {-0.5, 0.05}}), kDark, 1.5);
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
            for (int i = 0; i <= 40; ++i) {
                const double a = i * 0.28;
                const double r = 0.32 * (1.0 - i / 44.0);
                cairo_line_to(cr, -0.12 + r * std::cos(a), r * std::sin(a));
            }
        },
        c.darker(0.4), 2);
}

void apple(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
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

void cherry(Painter& p, const Rgb& c) {
    p.stroke(curve(-0.22, 0.15, -0.15, -0.25, 0.05, -0.45), kStem, 2.5);
    p.stroke(curve(0.22, 0.2, 0.15, -0.2, 0.05, -0.45), kStem, 2.5);
    leaf(p, 0.05, -0.45, 0.3, -0.1);
    p.blob(C(-0.22, 0.25, 0.22), c);
    p.blob(C(0.22, 0.28, 0.21), c);
}

void orange(Painter& p, const Rgb& c) {
    p.blob(C(0, 0.04, 0.45), c);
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

void carrot(Painter& p, const Rgb& c) {
    for (double a : {-0.35, 0.0, 0.35}) {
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
    p.blob(E(0, 0.08, 0.28, 0.4), c.lighter(0.08));
}

void sheep(Painter& p, const Rgb& c) {
    for (double x : {-0.35, -0.12, 0.12, 0.32}) {
        p.blob(R(x - 0.05, 0.2, 0.1, 0.3, 0.04), kDark, 1, false);
    }
    p.blob(
        [](cairo_t* cr) {
            for (int i = 0; i < 10; ++i) {
                const double a = i * 2 * M_PI / 10;
                Painter::circle(cr, -0.02 + 0.38 * std::cos(a), 0.0 + 0.22 * std::sin(a), 0.16);
            }
            Painter::ellipse(cr, -0.02, 0.0, 0.4, 0.25);
        },
        c, 1.5);
    p.blob(E(0.47, -0.14, 0.18, 0.2), kDark.lighter(0.15), 1.5);
    p.blob(E(0.4, -0.3, 0.1, 0.06), kDark.lighter(0.15), 1, false);
    p.flat(C(0.52, -0.17, 0.035), kWhite);
}

void chicken(Painter& p, const Rgb& c) {
    p.stroke(line({{-0.05, 0.3}, {-0.05, 0.48}}), kOrangeBeak, 2.5);
    p.stroke(line({{0.12, 0.3}, {0.12, 0.48}}), kOrangeBeak, 2.5);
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
    p.blob(poly({{0.44, -0.27}, {0.53, -0.22}, {0.44, -0.18}}), kOrangeBeak, 1, false);
    eye(p, 0.34, -0.28, 0.04);
    p.blob(E(-0.05, 0.1, 0.2, 0.12), c.darker(0.1), 1.2, false);
}

void pig(Painter& p, const Rgb& c) {
    for (double x : {-0.35, -0.15, 0.12, 0.3}) {
        p.blob(R(x - 0.06, 0.2, 0.12, 0.28, 0.04), c.darker(0.15), 1.2, false);
    }
    p.stroke(curve(-0.5, -0.02, -0.68, -0.15, -0.6, -0.2), c.darker(0.3), 2);
    p.blob(E(-0.05, 0.02, 0.48, 0.3), c);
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
    p.blob(E(0.5, -0.16, 0.11, 0.06), kOrangeBeak, 1.2, false);
    eye(p, 0.28, -0.28, 0.04);
    p.blob(E(-0.15, 0.18, 0.2, 0.1), c.darker(0.08), 1.2, false);
}

void frog(Painter& p, const Rgb& c) {
    p.blob(E(-0.3, 0.34, 0.26, 0.12), c.darker(0.1), 1.5, false);
    p.blob(E(0.32, 0.38, 0.2, 0.1), c.darker(0.1), 1.5, false);
    p.blob(E(0, 0.12, 0.46, 0.3), c);
    p.flat(E(0.05, 0.2, 0.26, 0.15), c.lighter(0.4));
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
    for (double s : {-1.0, 1.0}) {
        p.blob(C(s * 0.15, -0.18, 0.13), kWhite, 1.5, false);
        eye(p, s * 0.15, -0.18, 0.07);
        p.blob(E(s * 0.34, 0.1, 0.08, 0.22), c.darker(0.15), 1.2, false);
    }
    p.blob(poly({{-0.05, -0.07}, {0.05, -0.07}, {0.0, 0.03}}), Rgb::hex(0xF59A2F), 1, false);
    p.blob(E(-0.1, 0.47, 0.08, 0.03), Rgb::hex(0xF59A2F), 1, false);
    p.blob(E(0.1, 0.47, 0.08, 0.03), Rgb::hex(0xF59A2F), 1, false);
}

void dog(Painter& p, const Rgb& c) {
    p.stroke(curve(-0.42, -0.02, -0.6, -0.2, -0.55, -0.35), c.darker(0.2), 4);
    for (double x : {-0.32, -0.15, 0.12, 0.28}) {
        p.blob(R(x - 0.06, 0.15, 0.12, 0.33, 0.05), c.darker(0.08), 1.2, false);
    }
    p.blob(E(-0.05, 0.08, 0.42, 0.2), c);
    p.blob(C(0.38, -0.18, 0.2), c);
    p.blob(E(0.56, -0.1, 0.1, 0.07), c.lighter(0.3), 1.2, false);
    p.flat(C(0.64, -0.12, 0.035), kDark);
    p.blob(E(0.28, -0.22, 0.08, 0.17), c.darker(0.35), 1.2, false);
    eye(p, 0.42, -0.24, 0.035);
    p.flat(R(0.24, -0.02, 0.2, 0.05, 0.02), Rgb::hex(0xE8453C));
}

void lilyPad(Painter& p, const Rgb& c) {
    p.blob(
        [](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, 0, 0.12);
            cairo_scale(cr, 0.8, 0.36);
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 1, -M_PI / 2 + 0.35, -M_PI / 2 - 0.35 + 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
        },
        Rgb::hex(0x5DBB4A), 1.5, false);
    for (int i = 0; i < 6; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 3;
        p.blob(E(0.12 * std::cos(a), -0.1 + 0.12 * std::sin(a), 0.14, 0.14), c, 1.2, false);
    }
    p.blob(C(0, -0.1, 0.08), Rgb::hex(0xFFD447), 1, false);
}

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
    p.blob(star(0, 0, 12, 0.5, 0.36), c.mix(Rgb::hex(0xFFB03A), 0.4), 1.5, false);
    p.blob(C(0, 0, 0.33), c);
    eye(p, -0.11, -0.04, 0.04);
    eye(p, 0.11, -0.04, 0.04);
    p.stroke(curve(-0.12, 0.1, 0, 0.2, 0.12, 0.1), kDark, 1.5);
}

} // namespace

void drawNatureObject(Painter& p, Kind kind, const Rgb& colour) {
    switch (kind) {
    case Kind::Flower:
        return flower(p, colour);
    case Kind::Tulip:
        return tulip(p, colour);
    case Kind::Mushroom:
        return mushroom(p, colour);
    case Kind::Butterfly:
        return butterfly(p, colour);
    case Kind::Bird:
        return bird(p, colour);
    case Kind::Bee:
        return bee(p, colour);
    case Kind::Ladybug:
        return ladybug(p, colour);
    case Kind::Snail:
        return snail(p, colour);
    case Kind::Apple:
        return apple(p, colour);
    case Kind::Pear:
        return pear(p, colour);
    case Kind::Cherry:
        return cherry(p, colour);
    case Kind::Orange:
        return orange(p, colour);
    case Kind::Banana:
        return banana(p, colour);
    case Kind::Carrot:
        return carrot(p, colour);
    case Kind::Strawberry:
        return strawberry(p, colour);
    case Kind::Pumpkin:
        return pumpkin(p, colour);
    case Kind::Sheep:
        return sheep(p, colour);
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
        return dog(p, colour);
    case Kind::LilyPad:
        return lilyPad(p, colour);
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
