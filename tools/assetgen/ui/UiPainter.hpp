#pragma once

#include "Palette.hpp"

#include <cairo.h>

#include <string>

namespace assetgen {

// Text style for labels drawn into images: DejaVu Sans Bold, a fill, a thick outline and a drop shadow.
struct TextStyle {
    double size = 32;
    Rgba fill = palette::white;
    Rgba outline = palette::ink;
    double outlineWidth = 5;
    bool shadow = true;
};

// The drawing vocabulary shared by every UI image family: paths, gradients, the glossy button body,
// the cream card and outlined text. All calls draw on the given context and leave its path empty.
class UiPainter {
public:
    explicit UiPainter(cairo_t* cr) : m_cr(cr) {}

    cairo_t* cr() const { return m_cr; }

    void setColor(const Rgba& c) const;
    void roundRectPath(double x, double y, double w, double h, double r) const;
    void circlePath(double cx, double cy, double r) const;
    // A star with `points` tips; the first tip points up.
    void starPath(double cx, double cy, double outer, double inner, int points = 5) const;
    // Sets a vertical linear gradient from `top` at y0 to `bottom` at y1 as the source.
    void verticalGradient(double y0, double y1, const Rgba& top, const Rgba& bottom) const;

    // The cartoon button body filling (x, y, w, h): ink outline, a darker lip along the bottom,
    // a gradient face and a soft gloss on the upper half.
    void capsule(double x, double y, double w, double h, double r, const Skin& skin,
                 double outline = 5) const;
    // A round version of the same body.
    void disc(double cx, double cy, double r, const Skin& skin, double outline = 5) const;
    // A cream panel card with an ink outline and a warm inner border.
    void card(double x, double y, double w, double h, double r, double outline = 6) const;
    // A ribbon banner for titles across the top of a card.
    void ribbon(double cx, double cy, double w, double h, const Skin& skin) const;

    // Width of `text` at `size` as it will be drawn (ink extents).
    double textWidth(const std::string& text, double size) const;
    // Draws `text` with its ink box centred on (cx, cy).
    void text(const std::string& text, double cx, double cy, const TextStyle& style) const;
    // Like text(), shrinking the size until the label fits in maxWidth.
    void fittedText(const std::string& text, double cx, double cy, double maxWidth, TextStyle style) const;

    // Soft gloss: white fading to transparent over the given rectangle, clipped to a rounded rect.
    void gloss(double x, double y, double w, double h, double r, double alpha = 0.45) const;

private:
    cairo_t* m_cr;
};

} // namespace assetgen
