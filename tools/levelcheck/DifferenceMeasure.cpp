/*
 * Compares one rectangle of two pictures and scores how visible its change is under each kind of
 * vision. measure() collects changed pixels and colour distances per vision, adds the figures from
 * OutlineContrast, compares lightness edges to choose the kind, and last derives the difficulty.
 * The margin methods then divide those figures by the header's minimums. They depend on the kind
 * being set first, because it selects the mean colour distance a change needs.
 */
#include "DifferenceMeasure.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace levelcheck {
namespace {

// A lightness step (central differences, summed over both axes) that counts as an outline ...
constexpr double kEdgeStep = 24.0;
// ... and the weaker step that shows the same outline is still there in the other picture, in another
// colour.
constexpr double kFaintEdgeStep = 8.0;
// Colour changes keep the outlines in place; above this share of outline pixels that exist in only one
// picture, the form changed.
constexpr double kShapeEdgeShare = 0.35;
// A colour change is a hue change when lightness accounts for less than this share of its dE.
constexpr double kHueLightnessShare = 0.35;

// Lightness (normal vision) of a window of the picture, one pixel wider than the square on every side.
struct LightnessWindow {
    // The order of these members matters: the initialisers of w and h read x0 and y0, and l is
    // sized from w and h.
    int x0, y0, w, h;
    std::vector<double> l;

    // x1 and y1 are exclusive. The extra pixel on each side gives edge() its neighbours for pixels
    // on the square's border; at the picture's own border there is none to add, so pixels there
    // count as rim.
    LightnessWindow(const JpegImage& image, int x0_, int y0_, int x1, int y1)
        : x0(std::max(0, x0_ - 1)), y0(std::max(0, y0_ - 1)), w(std::min(image.width(), x1 + 1) - x0),
          h(std::min(image.height(), y1 + 1) - y0), l(static_cast<std::size_t>(w) * h) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                l[static_cast<std::size_t>(y) * w + x] =
                    ColourVision::toLab(Vision::Normal, image.pixel(x0 + x, y0 + y)).l;
            }
        }
    }
    // Whether picture pixel (x, y) lies on an outline of at least `step`; pixels on the window's rim
    // never do.
    bool edge(int x, int y, double step = kEdgeStep) const {
        const int lx = x - x0;
        const int ly = y - y0;
        if (lx < 1 || ly < 1 || lx >= w - 1 || ly >= h - 1) {
            return false;
        }
        auto at = [&](int ax, int ay) { return l[static_cast<std::size_t>(ay) * w + ax]; };
        return std::abs(at(lx + 1, ly) - at(lx - 1, ly)) + std::abs(at(lx, ly + 1) - at(lx, ly - 1)) >= step;
    }
    // Searches the 3 x 3 neighbourhood at the weaker step, so an outline that shifted by one pixel
    // or lost contrast in a recolouring still counts as present.
    bool faintEdgeNear(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (edge(x + dx, y + dy, kFaintEdgeStep)) {
                    return true;
                }
            }
        }
        return false;
    }
};

} // namespace

const char* kindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Shape:
        return "shape";
    case ChangeKind::Lightness:
        return "lightness";
    case ChangeKind::Hue:
        return "hue";
    }
    return "?";
}

// Either route is enough: a change with weak colour can pass by its outline, and one without a
// sharp outline by its colour.
double Difference::margin(Vision v) const {
    return std::max(colourMargin(v), outlineMargin(v));
}

double Difference::outlineMargin(Vision v) const {
    const auto& o = under(v).outline;
    return std::min(o.step / DifferenceMeasure::kMinOutlineStep,
                    o.salience / DifferenceMeasure::kMinSalience);
}

// The smallest ratio decides, so a surplus in one figure cannot make up for a lack in another. A
// Hue change of 200 pixels at mean 39 gives 2.56, 2 and 7800 / 7800 = 1, so its margin is 1.
double Difference::colourMargin(Vision v) const {
    const auto& m = under(v);
    const double minMean = kind == ChangeKind::Shape ? DifferenceMeasure::kMinMeanDeltaE
                                                     : DifferenceMeasure::kMinColourMeanDeltaE;
    return std::min({m.changedPixels / static_cast<double>(DifferenceMeasure::kMinVisiblePixels),
                     m.meanDeltaE / minMean, m.salience() / DifferenceMeasure::kMinSalience});
}

double Difference::lowestColourMargin() const {
    double lowest = colourMargin(Vision::Normal);
    for (Vision v : kVisions) {
        lowest = std::min(lowest, colourMargin(v));
    }
    return lowest;
}

// The strict comparison keeps the earlier vision on a tie, so Normal is returned when all margins
// are equal.
Vision Difference::weakest() const {
    Vision worst = Vision::Normal;
    for (Vision v : kVisions) {
        if (margin(v) < margin(worst)) {
            worst = v;
        }
    }
    return worst;
}

Difference DifferenceMeasure::measure(const JpegImage& top, const JpegImage& bottom, int cx, int cy) {
    return measure(top, bottom, cx, cy, kHalfSquare, kHalfSquare);
}

Difference DifferenceMeasure::measure(const JpegImage& top, const JpegImage& bottom, int cx, int cy,
                                      int halfW, int halfH) {
    const int x0 = std::max(0, cx - halfW);
    const int y0 = std::max(0, cy - halfH);
    const int x1 = std::min(top.width(), cx + halfW);
    const int y1 = std::min(top.height(), cy + halfH);
    Difference d;
    // The starting value is log2(131072) = 17, the hardest score there is; a square outside the
    // pictures returns with it.
    d.difficulty = std::log2(kEasySalience);
    if (x0 >= x1 || y0 >= y1) {
        // A square wholly outside the pictures: nothing there changed.
        return d;
    }
    std::array<double, kVisionCount> sums{};
    double lightness = 0.0;
    std::vector<std::pair<int, int>> changedNormal;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto* a = top.pixel(x, y);
            const auto* b = bottom.pixel(x, y);
            // Identical pixels have distance 0 under every vision and could not reach the
            // threshold, so the costly CIELAB conversions are skipped for them.
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
                continue;
            }
            for (Vision v : kVisions) {
                const Lab la = ColourVision::toLab(v, a);
                const Lab lb = ColourVision::toLab(v, b);
                const double e = ColourVision::deltaE76(la, lb);
                // The threshold is applied per vision, so a pixel can count as changed for one
                // viewer and not for another.
                if (e < kChangedDeltaE) {
                    continue;
                }
                const auto i = static_cast<std::size_t>(v);
                ++d.byVision[i].changedPixels;
                sums[i] += e;
                if (v == Vision::Normal) {
                    // Only normal vision feeds the lightness sum and the pixel list, so the kind
                    // does not depend on the simulated visions.
                    lightness += std::abs(la.l - lb.l);
                    changedNormal.emplace_back(x, y);
                }
            }
        }
    }
    const auto outlines = OutlineContrast::measure(top, bottom, x0, y0, x1, y1);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        auto& m = d.byVision[i];
        m.meanDeltaE = m.changedPixels > 0 ? sums[i] / m.changedPixels : 0.0;
        m.outline = outlines[i];
    }

    const LightnessWindow lt(top, x0, y0, x1, y1);
    const LightnessWindow lb(bottom, x0, y0, x1, y1);
    int edges = 0;
    int moved = 0;
    // Only changed pixels are tested for edges, so untouched outlines elsewhere in the square do
    // not dilute the share of moved ones.
    for (const auto& [x, y] : changedNormal) {
        const bool et = lt.edge(x, y);
        const bool eb = lb.edge(x, y);
        if (et || eb) {
            ++edges;
            // An outline counts as moved when one picture has a strong edge here and the other not
            // even a faint one nearby.
            moved += (et && !lb.faintEdgeNear(x, y)) || (eb && !lt.faintEdgeNear(x, y)) ? 1 : 0;
        }
    }
    const auto& normal = d.under(Vision::Normal);
    // With 100 edge pixels, 40 moved ones make a Shape and 30 do not. Otherwise mean lightness
    // change is held against mean dE: at mean dE 20 the limit is 7, so a lightness change of 5 is
    // Hue and 10 is Lightness. No changed pixels also ends as Lightness.
    if (edges > 0 && moved > kShapeEdgeShare * edges) {
        d.kind = ChangeKind::Shape;
    } else if (normal.changedPixels > 0 &&
               lightness / normal.changedPixels < kHueLightnessShare * normal.meanDeltaE) {
        d.kind = ChangeKind::Hue;
    } else {
        d.kind = ChangeKind::Lightness;
    }
    // The floor of 1 keeps the logarithm finite when nothing changed. A salience of 16384 gives
    // log2(8) = 3, and anything above kEasySalience is held at 0.
    const double salience = std::max(1.0, normal.salience());
    d.difficulty = std::max(0.0, std::log2(kEasySalience / salience));
    return d;
}

// The window spans the whole picture, so its outermost pixels are never edges yet still count in
// the area. The picture must have at least one pixel, as the count is divided by that area.
double DifferenceMeasure::clutter(const JpegImage& image) {
    const LightnessWindow l(image, 0, 0, image.width(), image.height());
    int edges = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            edges += l.edge(x, y) ? 1 : 0;
        }
    }
    return edges / static_cast<double>(image.width() * image.height());
}

} // namespace levelcheck
