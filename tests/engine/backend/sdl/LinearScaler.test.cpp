/*
 * Holds LinearScaler to SDL_SoftStretchLinear byte for byte. Each test asks sdlRounding() for the
 * rounding that matches the SDL in use, makes a texture, stretches it with SDL for reference and
 * then again with the scaler, band by band. One test stretches a part of a texture into a whole
 * picture, the other makes only a part of a larger stretch.
 */
#include "engine/backend/sdl/LinearScaler.hpp"

#include "engine/backend/sdl/SdlHandles.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stage::backend::sdl::LinearScaler;
using stage::backend::sdl::SurfacePtr;

// Texels that vary in every channel: noise, with smooth runs and opaque or clear alpha here and
// there, as pictures and sprites have.
SurfacePtr texels(int w, int h, Uint32 format) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    // The seed depends on the size alone, so a failure comes back with the same texels on each
    // run. The arithmetic is unsigned and may wrap.
    std::uint32_t seed = static_cast<std::uint32_t>(w * 7919 + h);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Picks 16 x 16 blocks along diagonals: block (0, 0) is smooth, (1, 0) and (2, 0) are
            // noise, (3, 0) is smooth again. The ramps inside wrap at 256, which also gives hard
            // edges.
            const bool smooth = (x / 16 + y / 16) % 3 == 0;
            for (int c = 0; c < 4; ++c) {
                row[x * 4 + c] = smooth ? static_cast<std::uint8_t>(x * (c + 1) + y)
                                        : static_cast<std::uint8_t>(seed >> (8 * c));
            }
            // Texels 32 to 63 of every 128 across get their fourth byte replaced, 0 for rows 0 to
            // 7, 255 for rows 8 to 15 and so on. The colour bytes stay as they are, so clear
            // texels still carry colour that a stretch must treat as SDL does.
            if ((x / 32) % 4 == 1) {
                row[x * 4 + 3] = (y / 8) % 2 ? 255 : 0;
            }
        }
    }
    return s;
}

// The first texel (x, y, channel) where `mine` (`pitch` bytes a row) and the surface differ.
std::string firstDifference(const std::vector<std::uint8_t>& mine, int pitch, const SDL_Surface& want) {
    // Goes row by row because the two pictures may have different pitches, and looks at w * 4
    // bytes of each, so padding never counts as a difference.
    for (int y = 0; y < want.h; ++y) {
        const auto* a = mine.data() + static_cast<std::size_t>(y) * pitch;
        const auto* b =
            static_cast<const std::uint8_t*>(want.pixels) + static_cast<std::ptrdiff_t>(y) * want.pitch;
        for (int k = 0; k < want.w * 4; ++k) {
            if (a[k] != b[k]) {
                std::ostringstream out;
                // k counts bytes: 13 is texel 3, channel 1.
                out << "(" << k / 4 << ", " << y << ") channel " << k % 4 << ": " << int{a[k]} << " against "
                    << int{b[k]};
                return out.str();
            }
        }
    }
    return "";
}

TEST(LinearScaler, BandsOfRowsPutTogetherGiveSdlsStretchByteForByte) {
    const auto rounding = LinearScaler::sdlRounding();
    // Must stop the test here, since the optional is dereferenced for every scaler below.
    ASSERT_TRUE(rounding) << "neither rounding gives this SDL's stretch";
    struct Case {
        const char* what;
        Uint32 format;
        // The part stretched, out of a texture of `textureW` x `textureH`.
        SDL_Rect part;
        int textureW, textureH;
        int w, h;
    };
    const Case cases[] = {
        {"the background to 1170x2532 (x1.90)",
         SDL_PIXELFORMAT_RGB888,
         {0, 0, 750, 1334},
         750,
         1334,
         1423,
         2532},
        {"the background to 640x1136 (x0.853)",
         SDL_PIXELFORMAT_RGB888,
         {0, 0, 750, 1334},
         750,
         1334,
         640,
         1138},
        {"an atlas sprite at x1.56", SDL_PIXELFORMAT_ARGB8888, {37, 11, 301, 77}, 512, 256, 470, 120},
        {"an atlas sprite at x2.05", SDL_PIXELFORMAT_ABGR8888, {130, 90, 123, 45}, 512, 256, 252, 92},
        {"a frame at x1.44, odd sizes", SDL_PIXELFORMAT_ARGB8888, {1, 1, 201, 187}, 203, 190, 289, 269},
        {"shrunk by more than half", SDL_PIXELFORMAT_RGB888, {0, 0, 333, 211}, 333, 211, 97, 61},
        {"one wide, one high", SDL_PIXELFORMAT_ABGR8888, {3, 2, 1, 9}, 8, 12, 3, 17},
        {"tiny", SDL_PIXELFORMAT_ARGB8888, {0, 0, 3, 2}, 3, 2, 7, 5},
        {"only taller", SDL_PIXELFORMAT_RGB888, {0, 0, 40, 10}, 40, 10, 40, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr texture = texels(c.textureW, c.textureH, c.format);
        SurfacePtr want(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format));
        ASSERT_EQ(SDL_SoftStretchLinear(texture.get(), &c.part, want.get(), nullptr), 0) << SDL_GetError();

        // Uneven bands, made in reverse order, into rows wider than the picture.
        const int pitch = c.w * 4 + 12;
        // The filler value marks the 12 spare bytes at the end of each row, which have to come
        // through all the bands unchanged.
        std::vector<std::uint8_t> mine(static_cast<std::size_t>(pitch) * c.h, 0xA5);
        const LinearScaler scaler(c.part.w, c.part.h, c.w, c.h, *rounding);
        // Band edges from the bottom up. For a height of 120 they are 120, 81, 40, 40, 1, 0,
        // giving rows 81 to 119, 40 to 80, an empty band, 1 to 39 and row 0 alone. Results must
        // not depend on a band having been made before the one below it.
        const int cuts[] = {c.h, c.h * 2 / 3 + 1, c.h / 3, c.h / 3, 1, 0};
        // The scaler is told the part's size but not its place, so the pointer is moved to the
        // part's first texel. For the part at (37, 11) that is 11 rows and 148 bytes in, while the
        // pitch stays the whole texture's.
        const auto* from = static_cast<const std::uint8_t*>(texture->pixels) +
                           static_cast<std::ptrdiff_t>(c.part.y) * texture->pitch + c.part.x * 4;
        for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
            // Every call gets the start of the whole picture; the row range says where the band
            // goes. std::min keeps a range from running backwards: at a height of 2, c.h / 3 is 0
            // and the next cut is 1, so that band becomes empty.
            scaler.scaleRows(from, texture->pitch, mine.data(), pitch, std::min(cuts[i + 1], cuts[i]),
                             cuts[i]);
        }
        EXPECT_EQ(firstDifference(mine, pitch, *want), "");
        for (int y = 0; y < c.h; ++y) {
            const auto* pad = mine.data() + static_cast<std::size_t>(y) * pitch + c.w * 4;
            ASSERT_TRUE(std::all_of(pad, pad + 12, [](std::uint8_t b) { return b == 0xA5; }))
                << "row " << y << " written past its end";
        }
    }
}

TEST(LinearScaler, APartEqualsTheSamePixelsOfTheWholeStretch) {
    const auto rounding = LinearScaler::sdlRounding();
    ASSERT_TRUE(rounding);
    struct Case {
        const char* what;
        int srcW, srcH, w, h;
        // The part of the w x h stretch made alone.
        SDL_Rect part;
    };
    const Case cases[] = {
        {"a wide background's middle at 1170x2532", 750, 1334, 1423, 2532, {126, 0, 1170, 2532}},
        {"a corner, shrunk", 333, 211, 97, 61, {60, 40, 37, 21}},
        {"the last column and row", 203, 190, 289, 269, {288, 268, 1, 1}},
        {"one row from the middle, grown", 40, 10, 91, 31, {13, 17, 50, 1}},
        {"the whole", 31, 27, 17, 11, {0, 0, 17, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr texture = texels(c.srcW, c.srcH, SDL_PIXELFORMAT_ARGB8888);
        SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_EQ(SDL_SoftStretchLinear(texture.get(), nullptr, whole.get(), nullptr), 0) << SDL_GetError();
        // A view into the whole stretch, not a copy: it starts at the part's first pixel and keeps
        // the whole's pitch, so its next row is the right one. The pixels belong to `whole`, which
        // is declared earlier and so outlives the view.
        SurfacePtr want(SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<std::uint8_t*>(whole->pixels) + static_cast<std::ptrdiff_t>(c.part.y) * whole->pitch +
                c.part.x * 4,
            c.part.w, c.part.h, 32, whole->pitch, SDL_PIXELFORMAT_ARGB8888));

        const int pitch = c.part.w * 4;
        std::vector<std::uint8_t> mine(static_cast<std::size_t>(pitch) * c.part.h, 0xA5);
        // The full w x h still sets the scale, and the part is given in stretched pixels. The
        // corner case, 37 x 21 at (60, 40), ends exactly at the 97 x 61 picture's edges.
        const LinearScaler scaler(c.srcW, c.srcH, c.w, c.h, c.part.x, c.part.y, c.part.w, c.part.h,
                                  *rounding);
        EXPECT_EQ(scaler.width(), c.part.w);
        EXPECT_EQ(scaler.height(), c.part.h);
        // In two bands, as the copies are made.
        scaler.scaleRows(static_cast<const std::uint8_t*>(texture->pixels), texture->pitch, mine.data(),
                         pitch, c.part.h / 2, c.part.h);
        // Rows are counted from the part's top, not the whole stretch's. For a part one row high,
        // the first call makes rows 0 to 1 and this one gets the empty range 0 to 0.
        scaler.scaleRows(static_cast<const std::uint8_t*>(texture->pixels), texture->pitch, mine.data(),
                         pitch, 0, c.part.h / 2);
        EXPECT_EQ(firstDifference(mine, pitch, *want), "");
    }
}

} // namespace
