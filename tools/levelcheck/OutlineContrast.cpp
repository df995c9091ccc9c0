/*
 * Measures, for each vision, how sharply the change between two pictures stands out at its edge
 * and how much change there is. A window slightly larger than the area is turned into CIELAB and
 * subtracted, and the result is smoothed together with the difference in local contrast. The steps
 * in that field, damped by the first picture's own texture and edges, give the outline value.
 * Damping and local contrast are worked out once in normal vision and shared, while the colour
 * difference is recomputed for each vision.
 */
#include "OutlineContrast.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelcheck {
namespace {

// Channels of the difference field: L, a, b and the weighted local-contrast difference.
constexpr int kChannels = 4;

// A rectangle of per-pixel values with box means taken through a summed-area table.
class Plane {
public:
    Plane(int w, int h) : m_w(w), m_h(h), m_v(static_cast<std::size_t>(w) * h, 0.0) {}

    // Writing needs coordinates inside the plane; only the const overload clamps, so reads that
    // may cross the border must go through a const Plane.
    double& at(int x, int y) { return m_v[static_cast<std::size_t>(y) * m_w + x]; }
    double at(int x, int y) const {
        return m_v[static_cast<std::size_t>(std::clamp(y, 0, m_h - 1)) * m_w + std::clamp(x, 0, m_w - 1)];
    }
    // The mean over the box of side 2 * half + 1 around every pixel, clipped to the plane.
    Plane boxMean(int half) const {
        // One extra row and column of zeros: entry (x, y) is the total of the values above and
        // left of it, so a box total takes four lookups whatever its size.
        std::vector<double> sums((static_cast<std::size_t>(m_w) + 1) * (m_h + 1), 0.0);
        const auto s = [&](int x, int y) -> double& {
            return sums[static_cast<std::size_t>(y) * (m_w + 1) + x];
        };
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                s(x + 1, y + 1) = at(x, y) + s(x, y + 1) + s(x + 1, y) - s(x, y);
            }
        }
        Plane out(m_w, m_h);
        for (int y = 0; y < m_h; ++y) {
            const int y0 = std::max(0, y - half), y1 = std::min(m_h, y + half + 1);
            for (int x = 0; x < m_w; ++x) {
                const int x0 = std::max(0, x - half), x1 = std::min(m_w, x + half + 1);
                // Dividing by the clipped box's own area keeps border means unbiased: with half 2,
                // a corner pixel averages 3 x 3 = 9 values, an inner one 25.
                out.at(x, y) = (s(x1, y1) - s(x0, y1) - s(x1, y0) + s(x0, y0)) /
                               static_cast<double>((x1 - x0) * (y1 - y0));
            }
        }
        return out;
    }

private:
    int m_w, m_h;
    std::vector<double> m_v;
};

// The mean CIELAB step to the neighbours on either side, over both axes: the local contrast at a pixel.
Plane gradient(const std::vector<Lab>& lab, int w, int h) {
    Plane g(w, h);
    const auto at = [&](int x, int y) -> const Lab& {
        return lab[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each distance spans two pixels and two axes are added, hence 4: a ramp of dE 2 per
            // pixel along x, flat along y, gives (4 + 0) / 4 = 1.
            g.at(x, y) = (ColourVision::deltaE76(at(x + 1, y), at(x - 1, y)) +
                          ColourVision::deltaE76(at(x, y + 1), at(x, y - 1))) /
                         4.0;
        }
    }
    return g;
}

std::vector<Lab> labOf(const JpegImage& image, Vision v, int x0, int y0, int w, int h) {
    std::vector<Lab> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out[static_cast<std::size_t>(y) * w + x] = ColourVision::toLab(v, image.pixel(x0 + x, y0 + y));
        }
    }
    return out;
}

} // namespace

std::array<OutlineMeasure, kVisionCount>
OutlineContrast::measure(const JpegImage& top, const JpegImage& bottom, int x0, int y0, int x1, int y1) {
    std::array<OutlineMeasure, kVisionCount> out{};
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(top.width(), x1);
    y1 = std::min(top.height(), y1);
    // An area wholly outside the pictures leaves every measure at zero.
    if (x0 >= x1 || y0 >= y1) {
        return out;
    }
    // The window reaches past the area by what the blur, the step and the gradient look at.
    constexpr int reach = kBlur / 2 + kStepReach + 1;
    const int wx0 = std::max(0, x0 - reach);
    const int wy0 = std::max(0, y0 - reach);
    const int w = std::min(top.width(), x1 + reach) - wx0;
    const int h = std::min(top.height(), y1 + reach) - wy0;

    const auto topNormal = labOf(top, Vision::Normal, wx0, wy0, w, h);
    const auto bottomNormal = labOf(bottom, Vision::Normal, wx0, wy0, w, h);
    const Plane topGradient = gradient(topNormal, w, h);
    const Plane bottomGradient = gradient(bottomNormal, w, h);
    const Plane texture = topGradient.boxMean(kBlur / 2);
    // The original's own step at the outline's scale: an edge already there (a recoloured object's rim)
    // hides a change of contrast along it.
    std::array<Plane, 3> topLab{Plane(w, h), Plane(w, h), Plane(w, h)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Lab& c = topNormal[static_cast<std::size_t>(y) * w + x];
            topLab[0].at(x, y) = c.l;
            topLab[1].at(x, y) = c.a;
            topLab[2].at(x, y) = c.b;
        }
    }
    const std::array<Plane, 3> topField{topLab[0].boxMean(kBlur / 2), topLab[1].boxMean(kBlur / 2),
                                        topLab[2].boxMean(kBlur / 2)};
    Plane contrast(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The sign is kept so that the blur evens out noise but not a steady change: a patch
            // whose gradient falls from 3 to 0 gives -6 throughout.
            contrast.at(x, y) = kContrastWeight * (bottomGradient.at(x, y) - topGradient.at(x, y));
        }
    }
    const Plane contrastField = contrast.boxMean(kBlur / 2);

    std::vector<double> steps;
    for (Vision v : kVisions) {
        const auto ta = v == Vision::Normal ? topNormal : labOf(top, v, wx0, wy0, w, h);
        const auto tb = v == Vision::Normal ? bottomNormal : labOf(bottom, v, wx0, wy0, w, h);
        std::array<Plane, 3> raw{Plane(w, h), Plane(w, h), Plane(w, h)};
        OutlineMeasure& m = out[static_cast<std::size_t>(v)];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto i = static_cast<std::size_t>(y) * w + x;
                raw[0].at(x, y) = tb[i].l - ta[i].l;
                raw[1].at(x, y) = tb[i].a - ta[i].a;
                raw[2].at(x, y) = tb[i].b - ta[i].b;
                const int px = wx0 + x;
                const int py = wy0 + y;
                if (px >= x0 && px < x1 && py >= y0 && py < y1) {
                    const double e = ColourVision::deltaE76(ta[i], tb[i]);
                    m.salience += e >= kFloorDeltaE ? e : 0.0;
                }
            }
        }
        const std::array<Plane, kChannels> field{raw[0].boxMean(kBlur / 2), raw[1].boxMean(kBlur / 2),
                                                 raw[2].boxMean(kBlur / 2), contrastField};
        const auto stepBetween = [](const auto& planes, int ax, int ay, int bx, int by) {
            double sum = 0.0;
            for (const Plane& f : planes) {
                const double d = f.at(ax, ay) - f.at(bx, by);
                sum += d * d;
            }
            return std::sqrt(sum);
        };
        steps.clear();
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                const int x = px - wx0;
                const int y = py - wy0;
                const int r = kStepReach;
                const double across = stepBetween(field, x + r, y, x - r, y);
                const double down = stepBetween(field, x, y + r, x, y - r);
                // The first picture's step is taken along the stronger axis only, because an edge
                // running the other way does not lie along the change's outline.
                const double own = across >= down ? stepBetween(topField, x + r, y, x - r, y)
                                                  : stepBetween(topField, x, y + r, x, y - r);
                // A step of 6 on a plain ground stays 6; with texture 4 and own step 4 the divisor
                // is 1 + 8 / 8 = 2, leaving 3.
                steps.push_back(std::max(across, down) /
                                (1.0 + (texture.at(x, y) + kOwnEdgeWeight * own) / kMaskTexture));
            }
        }
        // Taking the 78th largest value rather than the largest keeps a few stray pixels from
        // passing as an outline. An area with fewer pixels keeps a step of 0.
        if (static_cast<int>(steps.size()) >= kOutlinePixels) {
            const auto kth = steps.begin() + (kOutlinePixels - 1);
            std::nth_element(steps.begin(), kth, steps.end(), std::greater<>());
            m.step = *kth;
        }
    }
    return out;
}

} // namespace levelcheck
