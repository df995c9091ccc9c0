#pragma once

#include "ImageSet.hpp"

#include <string>

namespace assetgen {

// Glyph sheets for the text atlases: one row of 11 equal cells, "/" first, then "0".."9", white with
// an ink outline. "num_big.png" (40 x 56 cells) draws "/" as a slash; "num_small.png" (26 x 36 cells)
// draws it as a small "s", because the game writes seconds as "%d/".
class DigitArt {
public:
    static constexpr int kGlyphs = 11;

    void paint(ImageSet& files) const;

private:
    static void sheet(Canvas& canvas, int cellW, int cellH, const std::string& slashGlyph);
};

} // namespace assetgen
