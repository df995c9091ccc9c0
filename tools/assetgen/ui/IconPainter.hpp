#pragma once

#include "UiPainter.hpp"

namespace assetgen {

enum class Icon {
    Back,
    Left,
    Right,
    Pause,
    Bulb,
    Skip,
    Cross,
    Replay,
    Play,
    Home,
    SoundOn,
    SoundOff,
    Video,
    Trophy,
    Share,
    Eye,
    Gift,
    Clock,
    Grid,
    Check,
    Flag,
};

// White pictograms with an ink outline, drawn centred on (cx, cy) inside a square of side `size`.
class IconPainter {
public:
    explicit IconPainter(const UiPainter& painter) : m_p(painter) {}

    void draw(Icon icon, double cx, double cy, double size) const;

private:
    // Outlines the current path in ink, then fills it with `fill`.
    void solid(double outline, const Rgba& fill = palette::white) const;
    // Strokes the current path as a thick white line with an ink edge.
    void line(double width) const;

    void arrow(double cx, double cy, double s, bool right) const;
    void speaker(double cx, double cy, double s) const;

    const UiPainter& m_p;
};

} // namespace assetgen
