#include "Alignment.hpp"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace levelmaker {
namespace {

// Grey differences beyond this are the author's changes, not misalignment; they weigh no more.
constexpr double kTruncate = 40.0;
// At least this share of the original must fall inside the changed photo.
constexpr double kMinCoverage = 0.8;

// A grey copy of a photo scaled by `k`, pixel centres at ((i + 0.5) / k, (j + 0.5) / k) of the photo.
struct Grey {
    int w = 0;
    int h = 0;
    double k = 1.0;
    std::vector<float> v;

    float at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
    // Bilinear sample at photo point (px, py); false outside the picture.
    bool sample(double px, double py, double& out) const {
        const double x = px * k - 0.5;
        const double y = py * k - 0.5;
        if (x < 0 || y < 0 || x > w - 1 || y > h - 1) {
            return false;
        }
        const int x0 = std::min(static_cast<int>(x), w - 2);
        const int y0 = std::min(static_cast<int>(y), h - 2);
        const double fx = x - x0;
        const double fy = y - y0;
        out = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
              (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
        return true;
    }
};

// With `through`, the photo is first carried by it (a point p of the photo lands at through(p)) and
// the copy is `w` x `h`: the grey the photo would give had it been saved as a changed copy without
// changes.
Grey grey(const assetgen::Image& image, double k, const Similarity& through = {}, int w = 0, int h = 0) {
    assetgen::Image source = image;
    Grey g;
    g.k = k;
    g.w = w > 0 ? w : std::max(2, static_cast<int>(std::floor(image.width * k)));
    g.h = h > 0 ? h : std::max(2, static_cast<int>(std::floor(image.height * k)));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(g.w) * g.h, 0xFF000000u);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> from(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(source.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, source.width, source.height,
                                            source.width * 4),
        &cairo_surface_destroy);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> to(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                            CAIRO_FORMAT_ARGB32, g.w, g.h, g.w * 4),
        &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(to.get()), &cairo_destroy);
    cairo_scale(cr.get(), k, k);
    cairo_translate(cr.get(), through.shiftX, through.shiftY);
    cairo_rotate(cr.get(), through.angle);
    cairo_scale(cr.get(), through.scale, through.scale);
    cairo_set_source_surface(cr.get(), from.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    cairo_surface_flush(to.get());
    g.v.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        g.v[i] =
            static_cast<float>(0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF));
    }
    return g;
}

// Mean truncated difference of the original's pixels (every `step`-th) against the changed photo under
// `t`; infinity when too little of the original falls inside the changed photo.
double cost(const Grey& original, const Grey& changed, const Similarity& t, int step) {
    double sum = 0.0;
    int inside = 0;
    int total = 0;
    for (int y = 0; y < original.h; y += step) {
        for (int x = 0; x < original.w; x += step) {
            ++total;
            const double ox = (x + 0.5) / original.k;
            const double oy = (y + 0.5) / original.k;
            double c = 0.0;
            double cx = 0.0;
            double cy = 0.0;
            t.map(ox, oy, cx, cy);
            if (!changed.sample(cx, cy, c)) {
                continue;
            }
            ++inside;
            sum += std::min(kTruncate, std::abs(c - original.at(x, y)));
        }
    }
    if (inside < kMinCoverage * total) {
        return HUGE_VAL;
    }
    return sum / inside;
}

// The mean grey difference over the best-matching kInliers of the original's pixels: what misalignment
// leaves once the author's changes (the rest) are set aside.
constexpr double kInliers = 0.8;

double robustResidual(const Grey& original, const Grey& changed, const Similarity& t) {
    std::array<long, 256> histogram{};
    long n = 0;
    for (int y = 0; y < original.h; ++y) {
        for (int x = 0; x < original.w; ++x) {
            double c = 0.0;
            double cx = 0.0;
            double cy = 0.0;
            t.map((x + 0.5) / original.k, (y + 0.5) / original.k, cx, cy);
            if (changed.sample(cx, cy, c)) {
                ++histogram[static_cast<std::size_t>(std::min(255.0, std::abs(c - original.at(x, y))))];
                ++n;
            }
        }
    }
    const auto keep = static_cast<long>(kInliers * static_cast<double>(n));
    long taken = 0;
    double sum = 0.0;
    for (std::size_t d = 0; d < histogram.size() && taken < keep; ++d) {
        const long take = std::min(histogram[d], keep - taken);
        sum += static_cast<double>(take) * (static_cast<double>(d) + 0.5);
        taken += take;
    }
    return taken > 0 ? sum / static_cast<double>(taken) : HUGE_VAL;
}

struct Search {
    double scaleFrom, scaleTo, scaleStep;
    double shiftRange, shiftStep; // in photo pixels, around the centre's shift
};

Alignment::Result best(const Grey& o, const Grey& c, const assetgen::Image& original,
                       const Similarity& around, const Search& s, int step) {
    Alignment::Result out{around, cost(o, c, around, step)};
    const double cx = original.width / 2.0;
    const double cy = original.height / 2.0;
    // The centre's image under `around`; a trial scale grows about it, so scale and shift stay apart.
    double mx = 0.0;
    double my = 0.0;
    around.map(cx, cy, mx, my);
    for (double sc = s.scaleFrom; sc <= s.scaleTo + 1e-9; sc += s.scaleStep) {
        Similarity scaled = around;
        scaled.scale = sc;
        for (double dy = -s.shiftRange; dy <= s.shiftRange + 1e-9; dy += s.shiftStep) {
            for (double dx = -s.shiftRange; dx <= s.shiftRange + 1e-9; dx += s.shiftStep) {
                const Similarity t = scaled.through(cx, cy, mx + dx, my + dy);
                const double e = cost(o, c, t, step);
                if (e < out.residual) {
                    out = {t, e};
                }
            }
        }
    }
    return out;
}

} // namespace

std::optional<Alignment::Result> Alignment::estimate(const assetgen::Image& original,
                                                     const assetgen::Image& changed) {
    const double longSide = std::max(original.width, original.height);
    const double base = static_cast<double>(changed.width) / original.width;
    const Similarity centred{base, (changed.width - base * original.width) / 2.0,
                             (changed.height - base * original.height) / 2.0};

    // Coarse: about 128 px across, the whole range of scale and shift.
    const double kc = 128.0 / longSide;
    const Grey oc = grey(original, kc);
    const Grey cc = grey(changed, kc * base);
    const double coarseShift = kMaxDeviation * longSide * base;
    Result r = best(
        oc, cc, original, centred,
        {base * (1 - kMaxDeviation), base * (1 + kMaxDeviation), base * 0.01, coarseShift, 1.0 / (kc * base)},
        1);
    // A straightened copy: turns about the centre in steps that move the coarse picture's corners by
    // about half a pixel, each with the scale and shift near the answer so far searched again.
    const Similarity level = r.transform;
    const double turnStep = 0.25 * std::numbers::pi / 180.0;
    const double maxTurn = kMaxTurnDegrees * std::numbers::pi / 180.0;
    for (double a = -maxTurn; a <= maxTurn + 1e-9; a += turnStep) {
        if (std::abs(a) < 1e-9) {
            continue;
        }
        Similarity turned = level;
        turned.angle = a;
        double mx = 0.0;
        double my = 0.0;
        level.map(original.width / 2.0, original.height / 2.0, mx, my);
        turned = turned.through(original.width / 2.0, original.height / 2.0, mx, my);
        const Result t = best(oc, cc, original, turned,
                              {level.scale - base * 0.01, level.scale + base * 0.01, base * 0.01,
                               1.0 / (kc * base), 1.0 / (kc * base)},
                              1);
        if (t.residual < r.residual) {
            r = t;
        }
    }
    // Fine: a pattern search from the coarse answer that halves its steps until they are a tenth of a
    // pixel, first about 512 px across, then about 1,536 px across: a level's picture shows a third to
    // a quarter of the photo's pixels, and at 512 px a tenth of a pixel is still half a photo pixel,
    // enough to leave every sharp edge of a finely detailed photo as a faint change.
    const double kf = std::min(1.0, 512.0 / longSide);
    const Grey of = grey(original, kf);
    const Grey cf = grey(changed, kf * base);
    double shiftStep = 1.0 / (kc * base);
    double scaleStep = base * 0.005;
    double angleStep = turnStep / 2;
    const double cx = original.width / 2.0;
    const double cy = original.height / 2.0;
    auto refine = [&](const Grey& o, const Grey& c) {
        r.residual = cost(o, c, r.transform, 2);
        while (shiftStep > 0.1 / (o.k * base)) {
            bool better = false;
            for (int move = 0; move < 8; ++move) {
                Similarity t = r.transform;
                const double sign = move % 2 == 0 ? 1.0 : -1.0;
                if (move < 2 || move >= 6) {
                    // Scale or turn about the centre, so the shift found so far stays put there.
                    double mx = 0.0;
                    double my = 0.0;
                    t.map(cx, cy, mx, my);
                    if (move < 2) {
                        t.scale += sign * scaleStep;
                    } else {
                        t.angle = std::clamp(t.angle + sign * angleStep, -maxTurn, maxTurn);
                    }
                    t = t.through(cx, cy, mx, my);
                } else if (move < 4) {
                    t.shiftX += sign * shiftStep;
                } else {
                    t.shiftY += sign * shiftStep;
                }
                const double e = cost(o, c, t, 2);
                if (e < r.residual) {
                    r = {t, e};
                    better = true;
                }
            }
            if (!better) {
                shiftStep /= 2;
                scaleStep /= 2;
                angleStep /= 2;
            }
        }
    };
    refine(of, cf);
    if (const double kx = std::min(1.0, 1536.0 / longSide); kx > kf) {
        // Start again from a fine pixel's steps, so a better answer nearby can still be reached.
        shiftStep = std::max(shiftStep, 1.0 / (kf * base));
        scaleStep = std::max(scaleStep, base * 0.0005);
        angleStep = std::max(angleStep, turnStep / 20);
        refine(grey(original, kx), grey(changed, kx * base));
    }
    r.residual = cost(of, cf, r.transform, 2);

    // Keep the pictures as they are when they already match as well: resampling blurs.
    if (original.width == changed.width && original.height == changed.height) {
        const double asIs = cost(of, cf, Similarity{}, 2);
        if (asIs <= r.residual + 0.25) {
            r = {Similarity{}, asIs};
        }
    }
    r.residual = robustResidual(of, cf, r.transform);
    // A photo dense with fine detail (foliage, gravel, a stream bed) leaves a residual even when it is
    // aligned exactly: the changed copy is sampled between its grid points, and interpolation smooths
    // what the original's grid shows sharp. The original itself, carried by the same transform onto
    // the changed copy's grid, shows how much; only what lies beyond that counts against the alignment.
    const Grey unchanged = grey(original, cf.k, r.transform, cf.w, cf.h);
    const double resampling = robustResidual(of, unchanged, r.transform);
    if (r.residual - resampling > kMaxResidual) {
        return std::nullopt;
    }
    return r;
}

} // namespace levelmaker
