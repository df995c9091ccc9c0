/*
 * Builds pairs of 590 x 550 pictures in memory, has DifferenceMeasure compare them around a given
 * pixel, and checks what it says about visibility, kind of change, difficulty and clutter. Nothing
 * is read from disk. picture() makes a flat square on grey, while painted() takes a function of
 * the pixel for textures and soft edges. Most pairs centre their change on (200, 200), the same
 * point that measure() is given, so moving one means moving the other.
 */
#include "DifferenceMeasure.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using levelcheck::ChangeKind;
using levelcheck::DifferenceMeasure;
using levelcheck::JpegImage;
using levelcheck::kVisions;
using levelcheck::Vision;

using Colour = std::array<std::uint8_t, 3>;
constexpr int kW = 590;
constexpr int kH = 550;
// Also what picture() shows everywhere when it gets no patch, so an added object is a pair of no
// patch and a patch.
constexpr Colour kBackground = {200, 200, 200};

// A grey picture with, when given, a filled square of `side` pixels around (200, 200).
JpegImage picture(std::optional<Colour> patch, int side) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // An even side reaches one pixel less to the right and below: 50 covers 175 to 224,
            // while 9 covers 196 to 204, evenly around 200. A side of 0 covers nothing.
            const int first = 200 - side / 2;
            // Testing patch first matters: `in` is true only when there is a colour, so the
            // dereference below never meets an empty optional.
            const bool in = patch && x >= first && x < first + side && y >= first && y < first + side;
            const Colour& c = in ? *patch : kBackground;
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    }
    return JpegImage::fromRgb(kW, kH, std::move(rgb));
}

TEST(DifferenceMeasureTest, VisibilityAndKindOfEachChange) {
    struct Case {
        const char* name;
        std::optional<Colour> top;
        std::optional<Colour> bottom;
        int side;
        // Indexed by the numeric value of Vision, so the four entries must stay in the order of
        // that enum.
        std::array<bool, 4> visible; // normal, deuteranopia, protanopia, tritanopia
        // When empty, the kind is left unchecked for the case.
        std::optional<ChangeKind> kind;
    };
    const Case cases[] = {
        {"dark object added",
         std::nullopt,
         Colour{40, 40, 120},
         50,
         {true, true, true, true},
         ChangeKind::Shape},
        {"red swapped for the deuteranope's olive",
         Colour{220, 80, 60},
         Colour{124, 148, 48},
         50,
         {true, false, true, true},
         ChangeKind::Hue},
        {"blue for the tritanope's steel blue",
         Colour{80, 120, 230},
         Colour{88, 136, 180},
         50,
         {true, true, true, false},
         std::nullopt},
        {"orange darkened",
         Colour{230, 120, 60},
         Colour{110, 50, 20},
         50,
         {true, true, true, true},
         ChangeKind::Lightness},
        // Its pixels move by less than a changed pixel, but a sharp square on a plain ground reads at once.
        {"pale patch", std::nullopt, Colour{220, 220, 228}, 50, {true, true, true, true}, std::nullopt},
        {"just-noticeable patch",
         std::nullopt,
         Colour{203, 203, 204},
         50,
         {false, false, false, false},
         std::nullopt},
        {"tiny black dot", std::nullopt, Colour{0, 0, 0}, 9, {false, false, false, false}, ChangeKind::Shape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a top colour compares plain grey with the patch, which is an object that
        // appears; two colours compare the same square repainted.
        const auto d =
            DifferenceMeasure::measure(picture(c.top, c.side), picture(c.bottom, c.side), 200, 200);
        for (Vision v : kVisions) {
            EXPECT_EQ(d.visible(v), c.visible[static_cast<std::size_t>(v)]) << levelcheck::visionName(v);
        }
        if (c.kind) {
            EXPECT_EQ(d.kind, *c.kind) << levelcheck::kindName(d.kind);
        }
    }
}

// Calls `at` once for each pixel, row by row from the top, which gives the 590 * 550 * 3 = 973500
// bytes that the picture size calls for.
JpegImage painted(const std::function<Colour(int, int)>& at) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Colour c = at(x, y);
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    }
    return JpegImage::fromRgb(kW, kH, std::move(rgb));
}

// A dark green ground of `fleck` x `fleck` px flecks between two shades, like foliage or grass at game
// size.
Colour flecked(int x, int y, int fleck) {
    // Integer division gives all pixels of one fleck the same h, and unsigned arithmetic may wrap
    // without harm. The shade depends on nothing but the place, so top and bottom get an identical
    // ground and only the intended change differs; random shades would make the whole picture
    // differ.
    const unsigned h =
        static_cast<unsigned>(x / fleck) * 73856093u ^ static_cast<unsigned>(y / fleck) * 19349663u;
    // v runs from 40 to 89. A v of 64 gives the colour {32, 64, 21}, the one that the smoothed
    // patch of grass below is filled with.
    const auto v = static_cast<std::uint8_t>(40 + (h >> 7) % 50);
    return {static_cast<std::uint8_t>(v / 2), v, static_cast<std::uint8_t>(v / 3)};
}
Colour foliage(int x, int y) {
    return flecked(x, y, 3);
}
// With flecks of one pixel, neighbouring pixels get their shades independently, a finer texture
// than foliage().
Colour grass(int x, int y) {
    return flecked(x, y, 1);
}

// Changes whose pixels move too little for the colour bar: a sharp outline carries them, a soft or
// scattered one does not.
TEST(DifferenceMeasureTest, OutlinesCarryFlatChangesThatColourAloneMisses) {
    // The strict bounds give 171 to 229 on both axes, a square of 59 pixels.
    const auto inSquare = [](int x, int y) { return std::abs(x - 200) < 30 && std::abs(y - 200) < 30; };
    // The cast cuts off the fraction: 64 * 0.55 = 35.2 becomes 35. Factors up to 1 keep the result
    // within a byte; a larger one could leave its range.
    const auto scaled = [](Colour c, double f) {
        return Colour{static_cast<std::uint8_t>(c[0] * f), static_cast<std::uint8_t>(c[1] * f),
                      static_cast<std::uint8_t>(c[2] * f)};
    };
    const auto plain = [](int, int) { return Colour{150, 160, 200}; };
    struct Case {
        const char* name;
        std::function<Colour(int, int)> top;
        std::function<Colour(int, int)> bottom;
        bool visible;
    };
    const Case cases[] = {
        {"a square of foliage darkened by 45 %", foliage,
         [&](int x, int y) { return inSquare(x, y) ? scaled(foliage(x, y), 0.55) : foliage(x, y); }, true},
        {"a band of sky tinted a few steps bluer", plain,
         [&](int x, int y) {
             // Covers x 141 to 259 and y 186 to 214 with a step of 4 in green and 14 in blue,
             // ending sharply at the border.
             return std::abs(y - 200) < 15 && std::abs(x - 200) < 60 ? Colour{150, 164, 214} : plain(x, y);
         },
         true},
        {"a patch of grass smoothed to its own mean colour", grass,
         [&](int x, int y) {
             return inSquare(x, y) ? Colour{32, 64, 21} : grass(x, y);
         },
         true},
        {"the same tint feathered into the sky over 40 px", plain,
         [&](int x, int y) {
             // f falls from 1 at the centre to 0 at 40 px; at 20 px it is 0.5 and the colour {150,
             // 162, 207}. The peak equals the tint of the band above, so the missing edge is what
             // sets the two apart. Without the max, f would turn negative farther out and change
             // the sky the other way.
             const double f = std::max(0.0, 1.0 - std::hypot(x - 200, y - 200) / 40.0);
             return Colour{150, static_cast<std::uint8_t>(160 + 4 * f),
                           static_cast<std::uint8_t>(200 + 14 * f)};
         },
         false},
        {"foliage darkened by 5 %", foliage,
         [&](int x, int y) { return inSquare(x, y) ? scaled(foliage(x, y), 0.95) : foliage(x, y); }, false},
        {"a 9 x 9 px dot a few steps darker", plain,
         [&](int x, int y) {
             return std::abs(x - 200) < 5 && std::abs(y - 200) < 5 ? Colour{140, 150, 190} : plain(x, y);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = DifferenceMeasure::measure(painted(c.top), painted(c.bottom), 200, 200);
        // Holds for the visible cases too, which proves that the outline and not the colour made
        // them visible. A case that reached 1.0 here would no longer test outlines.
        EXPECT_LT(d.colourMargin(Vision::Normal), 1.0);
        EXPECT_EQ(d.visible(Vision::Normal), c.visible)
            << "outline margin " << d.outlineMargin(Vision::Normal);
    }
}

TEST(DifferenceMeasureTest, DifficultyRisesAsTheChangeShrinks) {
    const Colour dark = {40, 40, 120};
    const auto big = DifferenceMeasure::measure(picture(std::nullopt, 40), picture(dark, 40), 200, 200);
    const auto small = DifferenceMeasure::measure(picture(std::nullopt, 20), picture(dark, 20), 200, 200);
    // All 40 * 40 pixels count as changed, and 20 * 20 = 400 in the small one, so the ratio used
    // below is exactly 4.
    EXPECT_EQ(big.under(Vision::Normal).changedPixels, 1600);
    EXPECT_EQ(small.under(Vision::Normal).changedPixels, 400);
    // Same contrast, a quarter of the pixels: log2(4) harder.
    EXPECT_NEAR(small.difficulty - big.difficulty, 2.0, 0.01);
    EXPECT_GT(big.difficulty, 0.0);
}

TEST(DifferenceMeasureTest, SquaresOffThePictureMeasureAsNoChange) {
    const auto top = picture(std::nullopt, 0);
    // Black from 0 to 399 on both axes, so it reaches the picture's top-left corner, where the
    // clipped measurement below is taken.
    const auto bottom = picture(Colour{0, 0, 0}, 400);
    // Far right of the picture, far above it, and just beyond its top-left corner. The first
    // element names std::pair so that the braced ones after it take the same type.
    for (auto [x, y] : {std::pair{5000, 200}, {200, -300}, {-41, -41}}) {
        const auto d = DifferenceMeasure::measure(top, bottom, x, y);
        EXPECT_EQ(d.under(Vision::Normal).changedPixels, 0) << x << ", " << y;
        EXPECT_FALSE(d.visible(Vision::Normal));
    }
    // Clipped at the edge, a square still measures the part inside.
    EXPECT_EQ(DifferenceMeasure::measure(top, bottom, 0, 0).under(Vision::Normal).changedPixels, 1600);
}

TEST(DifferenceMeasureTest, ClutterCountsOutlines) {
    // A plain picture must give exactly 0, so the comparison needs no tolerance.
    EXPECT_EQ(DifferenceMeasure::clutter(picture(std::nullopt, 0)), 0.0);
    // The result is a share of the whole picture, so multiplying by kW * kH turns it back into
    // pixels: about 4 * 100 * 2 = 800, give or take 40 for the corners and the exact width of the
    // line.
    const double one = DifferenceMeasure::clutter(picture(Colour{40, 40, 120}, 100));
    // The square's outline, about two pixels wide on each of its four sides.
    EXPECT_NEAR(one * kW * kH, 4 * 100 * 2, 40);
}

} // namespace
