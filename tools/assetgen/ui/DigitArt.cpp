/*
 * Draws rows of equal cells with one glyph in each, taking type size and outline width from the
 * cell height so that both sheets keep the same proportions.
 */
#include "DigitArt.hpp"

#include "UiPainter.hpp"

namespace assetgen {

void DigitArt::sheet(Canvas& canvas, int cellW, int cellH, const std::string& slashGlyph) {
    const UiPainter p(canvas.cr());
    for (int i = 0; i < kGlyphs; ++i) {
        const double cx = cellW * i + cellW / 2.0;
        const double cy = cellH / 2.0;
        TextStyle style;
        style.outlineWidth = cellH * 0.075;
        style.size = cellH * 0.98;
        // Cell 0 takes the slash glyph and cell i the digit i - 1, so i = 10 gives '9'.
        std::string glyph = i == 0 ? slashGlyph : std::string(1, static_cast<char>('0' + i - 1));
        double y = cy - cellH * 0.04;
        if (i == 0 && glyph == "s") {
            // A seconds mark sits on the baseline, smaller than the digits beside it.
            style.size = cellH * 0.6;
            y = cy + cellH * 0.08;
        }
        // The clip keeps an outline from spilling into the next cell, and the restore lifts it
        // before that cell is drawn.
        cairo_save(canvas.cr());
        cairo_rectangle(canvas.cr(), cellW * i, 0, cellW, cellH);
        cairo_clip(canvas.cr());
        p.fittedText(glyph, cx, y, cellW, style);
        cairo_restore(canvas.cr());
    }
}

void DigitArt::paint(ImageSet& files) const {
    sheet(files.add("num_big.png", 40 * kGlyphs, 56), 40, 56, "/");
    sheet(files.add("num_small.png", 26 * kGlyphs, 36), 26, 36, "s");
}

} // namespace assetgen
