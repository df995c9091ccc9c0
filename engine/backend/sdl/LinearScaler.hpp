#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace stage::backend::sdl {

// A linear stretch of 32-bit texels that gives the pixels of SDL's own (SDL_SoftStretchLinear),
// byte for byte, and that can be made in bands of rows: each result pixel's sample position comes
// from the whole source and result sizes, so bands made apart (on other threads) put together the
// same picture as one whole stretch. Channels are blended alike, so any 32-bit layout works.
//
// SDL rounds one of two ways, depending on how it was built (its SIMD stretch keeps the vertical
// blend's fraction, its plain one drops it); sdlRounding() finds which this SDL does.
class LinearScaler {
public:
    enum class Rounding {
        // The vertical blend kept whole, the result shifted once (SDL's SSE2 stretch).
        Whole,
        // The vertical blend cut to 8 bits before the horizontal one (SDL's plain C stretch).
        Cut,
    };

    // A stretch of `srcW` x `srcH` texels to `dstW` x `dstH`, each 1..65535.
    LinearScaler(int srcW, int srcH, int dstW, int dstH, Rounding rounding);
    // The part `partW` x `partH` at (`partX`, `partY`) of that stretch alone (inside 0..dstW x
    // 0..dstH): its pixels equal the same pixels of the whole, and the result's row and column 0
    // are the part's.
    LinearScaler(int srcW, int srcH, int dstW, int dstH, int partX, int partY, int partW, int partH,
                 Rounding rounding);

    // Rows [rowBegin, rowEnd) of the result (0 <= rowBegin <= rowEnd <= dstH), from the source's
    // top-left texel `src` (`srcPitch` bytes a row) into `dst`, the result's row 0 (`dstPitch`
    // bytes a row); only rows of the band are written. May run on any thread, for bands at once.
    void scaleRows(const std::uint8_t* src, int srcPitch, std::uint8_t* dst, int dstPitch, int rowBegin,
                   int rowEnd) const;

    int width() const { return m_dstW; }
    int height() const { return m_dstH; }

    // How the SDL this runs with rounds, found once by stretching a small test picture with it and
    // with each rounding; nullopt when neither gives its pixels (then only SDL's stretch is exact).
    // Thread-safe.
    static std::optional<Rounding> sdlRounding();

private:
    // Where one result pixel samples the source along one axis: texel `at` and `at + 1` (the
    // latter clamped to the source), weighted 128 - frac and frac.
    struct Tap {
        int at = 0;
        int next = 0;
        int frac = 0;
    };
    static std::vector<Tap> taps(int srcCount, int dstCount);

    int m_dstW;
    int m_dstH;
    Rounding m_rounding;
    std::vector<Tap> m_columns;
    std::vector<Tap> m_rows;
    // Source columns the result reads: [m_firstColumn, m_lastColumn].
    int m_firstColumn = 0;
    int m_lastColumn = 0;
};

} // namespace stage::backend::sdl
