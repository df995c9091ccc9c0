#include "engine/backend/sdl/LinearScaler.hpp"

#include "engine/backend/sdl/SdlHandles.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage::backend::sdl {
namespace {

// SDL's fixed point: positions in 16.16, blend weights in 7 bits.
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

} // namespace

std::vector<LinearScaler::Tap> LinearScaler::taps(int srcCount, int dstCount) {
    // The first result pixel's centre in source coordinates, rounded as SDL rounds it, then the
    // same fixed step for every pixel after: a pixel's position depends on its index alone.
    const int step =
        static_cast<int>((static_cast<std::uint32_t>(srcCount) << 16) / static_cast<std::uint32_t>(dstCount));
    const int first = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    std::vector<Tap> out(static_cast<std::size_t>(dstCount));
    int position = first;
    for (Tap& tap : out) {
        if (position < 0) {
            tap = {0, 0, 0};
        } else if (static_cast<int>(static_cast<std::uint32_t>(position) >> 16) > srcCount - 2) {
            // Past the last pair of texels: the last texel alone.
            tap = {srcCount - 1, srcCount - 1, 0};
        } else {
            const int at = static_cast<int>(static_cast<std::uint32_t>(position) >> 16);
            tap = {at, at + 1,
                   static_cast<int>(static_cast<std::uint32_t>(position >> (16 - kWeightBits)) &
                                    (kWeightOne - 1))};
        }
        position += step;
    }
    return out;
}

LinearScaler::LinearScaler(int srcW, int srcH, int dstW, int dstH, Rounding rounding)
    : LinearScaler(srcW, srcH, dstW, dstH, 0, 0, dstW, dstH, rounding) {
}

LinearScaler::LinearScaler(int srcW, int srcH, int dstW, int dstH, int partX, int partY, int partW, int partH,
                           Rounding rounding)
    : m_dstW(partW), m_dstH(partH), m_rounding(rounding) {
    // The taps of the whole stretch, cut to the part's: a pixel's taps depend on its index in the
    // whole alone.
    const std::vector<Tap> columns = taps(srcW, dstW);
    const std::vector<Tap> rows = taps(srcH, dstH);
    m_columns.assign(columns.begin() + partX, columns.begin() + partX + partW);
    m_rows.assign(rows.begin() + partY, rows.begin() + partY + partH);
    m_firstColumn = m_columns.front().at;
    m_lastColumn = m_columns.back().next;
}

void LinearScaler::scaleRows(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch,
                             int rowBegin, int rowEnd) const {
    // One row blended vertically, for the source columns the result reads, then each result pixel
    // blended from two of its texels: SDL's order, so that its rounding is kept.
    const std::size_t first = static_cast<std::size_t>(m_firstColumn) * 4;
    const std::size_t count = (static_cast<std::size_t>(m_lastColumn - m_firstColumn) + 1) * 4;
    // One texel more: a pixel on a single texel reads its neighbour too, at weight 0.
    std::vector<std::uint16_t> blended(count + 4, 0);
    const bool cut = m_rounding == Rounding::Cut;
    const int shift = cut ? kWeightBits : 2 * kWeightBits;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const Tap& row = m_rows[static_cast<std::size_t>(y)];
        const std::uint8_t* top = src + static_cast<std::ptrdiff_t>(row.at) * srcPitch + first;
        const std::uint8_t* bottom = src + static_cast<std::ptrdiff_t>(row.next) * srcPitch + first;
        const unsigned wTop = static_cast<unsigned>(kWeightOne - row.frac);
        const unsigned wBottom = static_cast<unsigned>(row.frac);
        std::uint16_t* v = blended.data();
        if (cut) {
            for (std::size_t k = 0; k < count; ++k) {
                v[k] = static_cast<std::uint16_t>((top[k] * wTop + bottom[k] * wBottom) >> kWeightBits);
            }
        } else {
            for (std::size_t k = 0; k < count; ++k) {
                v[k] = static_cast<std::uint16_t>(top[k] * wTop + bottom[k] * wBottom);
            }
        }
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
#if defined(__SSE2__)
        // Both texels of a pixel in one load (its texel and the next, four channels each), blended
        // with one multiply-add, two pixels a store.
        const __m128i shiftBy = _mm_cvtsi32_si128(shift);
        auto blend = [&](const Tap& column) {
            const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                v + static_cast<std::size_t>(column.at - m_firstColumn) * 4));
            const __m128i weights =
                _mm_set1_epi32(static_cast<int>((static_cast<unsigned>(column.frac) << 16) |
                                                static_cast<unsigned>(kWeightOne - column.frac)));
            return _mm_srl_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8)), weights),
                                 shiftBy);
        };
        std::size_t x = 0;
        for (; x + 2 <= m_columns.size(); x += 2) {
            const __m128i two = _mm_packs_epi32(blend(m_columns[x]), blend(m_columns[x + 1]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(two, two));
            out += 8;
        }
        if (x < m_columns.size()) {
            const __m128i one = _mm_packs_epi32(blend(m_columns[x]), blend(m_columns[x]));
            const int texel = _mm_cvtsi128_si32(_mm_packus_epi16(one, one));
            std::memcpy(out, &texel, 4);
        }
#else
        for (const Tap& column : m_columns) {
            const std::uint16_t* a = v + static_cast<std::size_t>(column.at - m_firstColumn) * 4;
            const std::uint16_t* b = v + static_cast<std::size_t>(column.next - m_firstColumn) * 4;
            const unsigned wa = static_cast<unsigned>(kWeightOne - column.frac);
            const unsigned wb = static_cast<unsigned>(column.frac);
            for (int c = 0; c < 4; ++c) {
                out[c] = static_cast<std::uint8_t>((a[c] * wa + b[c] * wb) >> shift);
            }
            out += 4;
        }
#endif
    }
}

std::optional<LinearScaler::Rounding> LinearScaler::sdlRounding() {
    static const std::optional<Rounding> found = []() -> std::optional<Rounding> {
        // Growing and shrinking, with odd sizes, over texels that vary in every channel.
        struct Case {
            int sw, sh, dw, dh;
        };
        constexpr Case kCases[] = {{13, 9, 29, 20}, {31, 27, 17, 11}, {7, 5, 8, 13}};
        bool whole = true;
        bool cut = true;
        for (const Case& c : kCases) {
            SurfacePtr from(SDL_CreateRGBSurfaceWithFormat(0, c.sw, c.sh, 32, SDL_PIXELFORMAT_RGBA32));
            SurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_RGBA32));
            if (!from || !to) {
                return std::nullopt;
            }
            std::uint32_t seed = 12345;
            for (int y = 0; y < c.sh; ++y) {
                auto* row =
                    static_cast<std::uint8_t*>(from->pixels) + static_cast<std::ptrdiff_t>(y) * from->pitch;
                for (int k = 0; k < c.sw * 4; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    row[k] = static_cast<std::uint8_t>(seed >> 23);
                }
            }
            if (SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0) {
                return std::nullopt;
            }
            std::vector<std::uint8_t> mine(static_cast<std::size_t>(c.dw) * c.dh * 4);
            for (Rounding r : {Rounding::Whole, Rounding::Cut}) {
                LinearScaler(c.sw, c.sh, c.dw, c.dh, r)
                    .scaleRows(static_cast<const std::uint8_t*>(from->pixels), from->pitch, mine.data(),
                               c.dw * 4, 0, c.dh);
                bool same = true;
                for (int y = 0; y < c.dh && same; ++y) {
                    same = std::memcmp(mine.data() + static_cast<std::size_t>(y) * c.dw * 4,
                                       static_cast<const std::uint8_t*>(to->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * to->pitch,
                                       static_cast<std::size_t>(c.dw) * 4) == 0;
                }
                (r == Rounding::Whole ? whole : cut) &= same;
            }
        }
        if (whole) {
            return Rounding::Whole;
        }
        if (cut) {
            return Rounding::Cut;
        }
        return std::nullopt;
    }();
    return found;
}

} // namespace stage::backend::sdl
