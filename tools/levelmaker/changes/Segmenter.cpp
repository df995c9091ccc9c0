#include "Segmenter.hpp"

#include "CastShadow.hpp"
#include "ObjectProposals.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/saliency.hpp>
#include <opencv2/ximgproc/segmentation.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace levelmaker::changes {
namespace {

// Mean-shift radii: 8 px in space, 22 in colour, on one pyramid level: objects of a few dozen pixels
// keep their outline while the grain of a photo flattens.
constexpr double kSpatialRadius = 8.0;
constexpr double kColourRadius = 22.0;
// Neighbouring pixels of the filtered picture join one segment while each channel stays this close:
// a fine and a coarse pass, so both an object's parts and the whole object are offered.
constexpr std::array<int, 2> kFillSteps = {4, 9};
// Graph-based segmentation after a slight blur, at three scales, with segments of at least kGraphMinSize px:
// it follows an object's outline where its colour drifts (shading, a gradient) that a flood fill leaks
// through or splits at.
constexpr double kGraphSigma = 0.6;
constexpr std::array<float, 3> kGraphScales = {120.0f, 300.0f, 700.0f};
constexpr int kGraphMinSize = 40;
// A border pixel is on the segment's outline at this colour step (CIELAB dE per pixel, Sobel): a red
// object on green ground of the same lightness has an outline as clear as a dark one on light ground.
constexpr double kOutlineStep = 2.0;
// A segment lying for kPartInside of its area inside a larger one that is kept, whose ring runs outside
// that one for kOpenRing of its length, is a part of it at its edge (a nose cone of a rocket, a
// stripe of a flag): the whole is kept, not the part. One whose ring lies inside the larger one stands
// on it (a ladybird on a leaf) and is kept too.
constexpr double kPartInside = 0.85;
constexpr double kOpenRing = 0.2;
constexpr double kLarger = 1.2;
// A segment lying for kFeatureInside of its area inside the outline of a kept or larger object
// kFeatureLarger to kFeatureOf times its area is a feature of it (a face in a head, a muzzle, a door's
// panel), wherever its ring runs; an object standing on a much larger one (a beetle on a leaf) is not,
// nor is the object inside another cut that took it with a rim of ground round it.
constexpr double kFeatureOf = 12.0;
constexpr double kFeatureLarger = 3.0;
constexpr double kFeatureInside = 0.75;
// A segment lying for this share of its area in the shadow a kept object casts is that shadow.
constexpr double kInShadow = 0.6;
// The wider surroundings that tell an object from ground seen through a gap, and the colour distance
// that counts as the same ground.
constexpr int kFar = 16;
constexpr double kSameColour = 10.0;
// Surroundings less saturated than this (HSV, 0..1, as a mean vector) have no hue of their own.
constexpr double kGreyGround = 0.12;
// The ring around a segment that its contrast is measured against.
constexpr int kRing = 5;
// Ring pixels of the segment's own hue: coloured at least this much (HSV saturation) and this near in hue.
constexpr double kColoured = 0.15;
constexpr double kSameHue = 30.0;
constexpr int kSoftEdge = 2;
// Lighter than its ring by this much (CIELAB L*) and no more saturated than kPaleLight, a segment is
// light (a glint, sky through leaves), not an object. Lighter or darker by as much and of the ring's own
// hue on kLitSameHue of it, it is a lit or shaded patch of what is around it, or one of many alike.
constexpr double kLightStep = 12.0;
constexpr double kPaleLight = 0.3;
// At this lightness (CIELAB L*) and kGlintStep above its ring, a segment is a highlight whatever its colour.
constexpr double kGlintLightness = 80.0;
constexpr double kGlintStep = 20.0;
constexpr double kLitSameHue = 0.5;

// Share of the pixels kFar px around a segment whose colour lies within kSameColour of the segment's.
double groundShare(const cv::Mat& lab, const cv::Mat& regionMask, const cv::Rect& box,
                   const cv::Scalar& colour) {
    const cv::Rect frame(0, 0, lab.cols, lab.rows);
    const cv::Rect wide =
        cv::Rect(box.x - kFar, box.y - kFar, box.width + 2 * kFar, box.height + 2 * kFar) & frame;
    cv::Mat m = cv::Mat::zeros(wide.size(), CV_8U);
    regionMask.copyTo(m(cv::Rect(box.tl() - wide.tl(), box.size())));
    cv::Mat far;
    cv::Mat near;
    cv::dilate(m, far, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kFar + 1, 2 * kFar + 1}));
    cv::dilate(m, near, cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7}));
    const cv::Mat band = far & ~near;
    int same = 0;
    int all = 0;
    for (int y = 0; y < band.rows; ++y) {
        for (int x = 0; x < band.cols; ++x) {
            if (band.at<std::uint8_t>(y, x) == 0) {
                continue;
            }
            const cv::Vec3f p = lab.at<cv::Vec3f>(y + wide.y, x + wide.x);
            const double d =
                std::sqrt((p[0] - colour[0]) * (p[0] - colour[0]) + (p[1] - colour[1]) * (p[1] - colour[1]) +
                          (p[2] - colour[2]) * (p[2] - colour[2]));
            same += d <= kSameColour ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(same) / all : 0.0;
}

// How far, in degrees, the segment's hue lies from the hue of its wider surroundings (saturation-
// weighted circular means over the same band as groundShare); 180 when the surroundings are grey.
double hueApart(const cv::Mat& hsv, const cv::Mat& regionMask, const cv::Rect& box) {
    const cv::Rect frame(0, 0, hsv.cols, hsv.rows);
    const cv::Rect wide =
        cv::Rect(box.x - kFar, box.y - kFar, box.width + 2 * kFar, box.height + 2 * kFar) & frame;
    cv::Mat m = cv::Mat::zeros(wide.size(), CV_8U);
    regionMask.copyTo(m(cv::Rect(box.tl() - wide.tl(), box.size())));
    cv::Mat far;
    cv::Mat near;
    cv::dilate(m, far, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kFar + 1, 2 * kFar + 1}));
    cv::dilate(m, near, cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7}));
    const cv::Mat band = far & ~near;
    double in[2] = {0, 0};
    double out[2] = {0, 0};
    int outCount = 0;
    for (int y = 0; y < m.rows; ++y) {
        for (int x = 0; x < m.cols; ++x) {
            const cv::Vec3f p = hsv.at<cv::Vec3f>(y + wide.y, x + wide.x);
            const double a = p[0] * CV_PI / 180.0;
            if (m.at<std::uint8_t>(y, x) != 0) {
                in[0] += p[1] * std::cos(a);
                in[1] += p[1] * std::sin(a);
            } else if (band.at<std::uint8_t>(y, x) != 0) {
                out[0] += p[1] * std::cos(a);
                out[1] += p[1] * std::sin(a);
                ++outCount;
            }
        }
    }
    if (outCount == 0 || std::hypot(out[0], out[1]) / outCount < kGreyGround) {
        return 180.0;
    }
    const double d = std::abs(std::atan2(in[1], in[0]) - std::atan2(out[1], out[0])) * 180.0 / CV_PI;
    return d > 180.0 ? 360.0 - d : d;
}

// Share of the ring's pixels that are coloured (HSV saturation kColoured or more) and within kSameHue
// degrees of the segment's mean hue: the same paint or material going on past the segment.
double sameHueShare(const cv::Mat& hsv, const cv::Mat& inner, const cv::Mat& ring) {
    double in[2] = {0, 0};
    for (int y = 0; y < hsv.rows; ++y) {
        for (int x = 0; x < hsv.cols; ++x) {
            if (inner.at<std::uint8_t>(y, x) != 0) {
                const cv::Vec3f p = hsv.at<cv::Vec3f>(y, x);
                in[0] += p[1] * std::cos(p[0] * CV_PI / 180.0);
                in[1] += p[1] * std::sin(p[0] * CV_PI / 180.0);
            }
        }
    }
    const double hue = std::atan2(in[1], in[0]) * 180.0 / CV_PI;
    int same = 0;
    int all = 0;
    for (int y = 0; y < hsv.rows; ++y) {
        for (int x = 0; x < hsv.cols; ++x) {
            if (ring.at<std::uint8_t>(y, x) == 0) {
                continue;
            }
            ++all;
            const cv::Vec3f p = hsv.at<cv::Vec3f>(y, x);
            double d = std::abs(p[0] - hue);
            d = std::fmod(d, 360.0);
            d = d > 180.0 ? 360.0 - d : d;
            same += p[1] >= kColoured && d <= kSameHue ? 1 : 0;
        }
    }
    return all > 0 ? static_cast<double>(same) / all : 0.0;
}

double labDistance(const cv::Vec3f& a, const cv::Vec3f& b) {
    const cv::Vec3f d = a - b;
    return std::sqrt(d.dot(d));
}

// One label per pixel (CV_32S) from flood fills of near-equal colour over the mean-shift filtered picture.
cv::Mat floodLabels(const cv::Mat& shifted, int fillStep) {
    const int w = shifted.cols;
    const int h = shifted.rows;
    cv::Mat filled = cv::Mat::zeros(h + 2, w + 2, CV_8U);
    cv::Mat labels = cv::Mat::zeros(h, w, CV_32S);
    const cv::Scalar step(fillStep, fillStep, fillStep);
    const int flags = 8 | cv::FLOODFILL_MASK_ONLY | (1 << 8);
    int next = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (labels.at<int>(y, x) != 0) {
                continue;
            }
            cv::Rect box;
            cv::floodFill(shifted, filled, {x, y}, cv::Scalar(), &box, step, step, flags);
            const int label = ++next;
            for (int yy = box.y; yy < box.y + box.height; ++yy) {
                for (int xx = box.x; xx < box.x + box.width; ++xx) {
                    if (filled.at<std::uint8_t>(yy + 1, xx + 1) != 0 && labels.at<int>(yy, xx) == 0) {
                        labels.at<int>(yy, xx) = label;
                    }
                }
            }
        }
    }
    return labels;
}

// Labels from graph-based segmentation (each segment's inner colour spread against the steps to its
// neighbours) at one scale: a larger `k` gives larger segments.
cv::Mat graphLabels(const cv::Mat& bgr, float k) {
    const cv::Ptr<cv::ximgproc::segmentation::GraphSegmentation> g =
        cv::ximgproc::segmentation::createGraphSegmentation(kGraphSigma, k, kGraphMinSize);
    cv::Mat labels;
    g->processImage(bgr, labels);
    return labels;
}

struct LabelStats {
    int minX = std::numeric_limits<int>::max();
    int minY = std::numeric_limits<int>::max();
    int maxX = -1;
    int maxY = -1;
    int area = 0;
};

std::vector<LabelStats> statsOf(const cv::Mat& labels) {
    double top = 0;
    cv::minMaxLoc(labels, nullptr, &top);
    std::vector<LabelStats> stats(static_cast<std::size_t>(top) + 1);
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        for (int x = 0; x < labels.cols; ++x) {
            LabelStats& s = stats[static_cast<std::size_t>(row[x])];
            s.minX = std::min(s.minX, x);
            s.maxX = std::max(s.maxX, x);
            s.minY = std::min(s.minY, y);
            s.maxY = std::max(s.maxY, y);
            ++s.area;
        }
    }
    return stats;
}

// The pictures every segment is measured on.
struct Measures {
    cv::Mat lab;
    cv::Mat hsv;
    cv::Mat gradient;   // CV_32F, lightness step, grey levels per pixel
    cv::Mat colourStep; // CV_32F, colour step, CIELAB dE per pixel
    cv::Mat saliency;   // CV_32F, spectral-residual saliency over its picture-wide mean
};

// Two segments of the same object from different passes: their masks overlap by this share of their union.
constexpr double kSameSegment = 0.8;

bool sameSegment(const Region& a, const Region& b) {
    const cv::Rect both = a.box & b.box;
    const double smaller = std::min(a.area, b.area);
    const double larger = std::max(a.area, b.area);
    if (both.area() < kSameSegment * smaller || smaller < kSameSegment * larger) {
        return false;
    }
    const cv::Mat ma = a.mask(cv::Rect(both.tl() - a.box.tl(), both.size()));
    const cv::Mat mb = b.mask(cv::Rect(both.tl() - b.box.tl(), both.size()));
    const double common = cv::countNonZero(ma & mb);
    return common >= kSameSegment * (a.area + b.area - common);
}

// The segment's measures, or nothing when it does not look like a separate object.
std::optional<Region> objectOf(const Measures& m, const cv::Rect& box, cv::Mat regionMask, int area) {
    const int w = m.lab.cols;
    const int h = m.lab.rows;
    if (area < Segmenter::kMinArea || area > Segmenter::kMaxArea || box.width > Segmenter::kMaxSide ||
        box.height > Segmenter::kMaxSide || box.x < Segmenter::kBorder || box.y < Segmenter::kBorder ||
        box.x + box.width > w - Segmenter::kBorder || box.y + box.height > h - Segmenter::kBorder ||
        area < Segmenter::kMinFill * box.width * box.height) {
        return std::nullopt;
    }
    // Its surroundings: a ring kRing px wide around the segment.
    const cv::Rect around(box.x - kRing, box.y - kRing, box.width + 2 * kRing, box.height + 2 * kRing);
    cv::Mat inner = cv::Mat::zeros(around.size(), CV_8U);
    regionMask.copyTo(inner(cv::Rect(kRing, kRing, box.width, box.height)));
    cv::Mat grown;
    cv::dilate(inner, grown, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kRing + 1, 2 * kRing + 1}));
    const cv::Mat ring = grown & ~inner;
    const cv::Scalar meanIn = cv::mean(m.lab(around), inner);
    const cv::Scalar meanRing = cv::mean(m.lab(around), ring);
    Region r;
    r.box = box;
    r.area = area;
    r.contrast = labDistance(cv::Vec3f(float(meanIn[0]), float(meanIn[1]), float(meanIn[2])),
                             cv::Vec3f(float(meanRing[0]), float(meanRing[1]), float(meanRing[2])));
    if (r.contrast < Segmenter::kMinContrast) {
        return std::nullopt;
    }
    // A separate object has an outline nearly all round: the share of its border pixels on a lightness or
    // colour step. A patch of blur or a piece cut out of a longer shape has not.
    cv::Mat eroded;
    cv::erode(regionMask, eroded, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}), {-1, -1}, 1,
              cv::BORDER_CONSTANT, 0);
    const cv::Mat rim = regionMask & ~eroded;
    const cv::Mat onEdge = rim & (m.colourStep(box) >= kOutlineStep);
    r.outline = static_cast<double>(cv::countNonZero(onEdge)) / std::max(1, cv::countNonZero(rim));
    r.sharpness = cv::mean(m.gradient(box), rim)[0];
    if (r.outline < Segmenter::kMinOutline) {
        return std::nullopt;
    }
    // Ground seen through a gap (the sky between a ladder's rungs, grass inside a frame) has the colour of
    // much of the wider surroundings; an object stands apart from them.
    if (groundShare(m.lab, regionMask, box, meanIn) > Segmenter::kMaxGroundShare) {
        return std::nullopt;
    }
    r.saturation = cv::mean(m.hsv(around), inner)[1];
    r.lightness = meanIn[0];
    r.ringLightness = meanRing[0];
    r.chromaApart = std::hypot(meanIn[1] - meanRing[1], meanIn[2] - meanRing[2]);
    r.hueApart = hueApart(m.hsv, regionMask, box);
    // Measured past the segment's soft edge, whose blend of the segment and the ground has its hue.
    cv::Mat edge;
    cv::dilate(inner, edge,
               cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kSoftEdge + 1, 2 * kSoftEdge + 1}));
    r.sameHueAround = sameHueShare(m.hsv(around), inner, grown & ~edge);
    const double lighter = r.lightness - r.ringLightness;
    r.light = (lighter >= kLightStep && r.saturation <= kPaleLight) ||
              (lighter >= kGlintStep && r.lightness >= kGlintLightness);
    r.shade = std::abs(lighter) >= kLightStep && r.sameHueAround >= kLitSameHue;
    r.salience = cv::mean(m.saliency(box), regionMask)[0];
    // Long and narrow: the segment's thickness (twice its largest inner distance) is small against its
    // length.
    cv::Mat padded;
    cv::copyMakeBorder(regionMask, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
    cv::Mat dist;
    cv::distanceTransform(padded, dist, cv::DIST_L2, 3);
    double thickness = 0;
    cv::minMaxLoc(dist, nullptr, &thickness);
    r.thin = 2.0 * thickness * 3.0 < std::max(box.width, box.height);
    if (!r.light) {
        CastShadow::Found shadow = CastShadow::of(m.lab, box, regionMask);
        r.shadowBox = shadow.box;
        r.shadow = std::move(shadow.mask);
    }
    r.mask = std::move(regionMask);
    return r;
}

// The colour step at every pixel of a CIELAB picture: the Euclidean norm of its channels' Sobel
// derivatives, scaled like the lightness step to CIELAB units per pixel.
cv::Mat colourStepOf(const cv::Mat& lab) {
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(lab, gx, CV_32F, 1, 0);
    cv::Sobel(lab, gy, CV_32F, 0, 1);
    cv::Mat squares = gx.mul(gx) + gy.mul(gy);
    cv::Mat sum;
    cv::transform(squares, sum, cv::Matx13f(1, 1, 1));
    cv::Mat step;
    cv::sqrt(sum, step);
    return step / 8.0;
}

// `mask` with every hole in its outline filled.
cv::Mat filled(const cv::Mat& mask) {
    std::vector<std::vector<cv::Point>> outline;
    cv::findContours(mask.clone(), outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    cv::Mat out = cv::Mat::zeros(mask.size(), CV_8U);
    cv::drawContours(out, outline, -1, 255, cv::FILLED);
    return out;
}

// Whether `part` is a part of the larger `whole` (its mask with its holes filled): nearly all of it lies
// inside the whole, and it is a large share of the whole or its ring runs out of the whole for a good
// share of its length.
bool partOf(const Region& part, const Proposal& whole) {
    if (whole.area < kLarger * part.area || (part.box & whole.box).area() < kPartInside * part.area) {
        return false;
    }
    const cv::Rect around(part.box.x - kRing, part.box.y - kRing, part.box.width + 2 * kRing,
                          part.box.height + 2 * kRing);
    cv::Mat inner = cv::Mat::zeros(around.size(), CV_8U);
    part.mask.copyTo(inner(cv::Rect(kRing, kRing, part.box.width, part.box.height)));
    cv::Mat theirs = cv::Mat::zeros(around.size(), CV_8U);
    const cv::Rect common = around & whole.box;
    whole.mask(cv::Rect(common.tl() - whole.box.tl(), common.size()))
        .copyTo(theirs(cv::Rect(common.tl() - around.tl(), common.size())));
    const int inside = cv::countNonZero(inner & theirs);
    if (whole.area >= kFeatureLarger * part.area && whole.area <= kFeatureOf * part.area &&
        inside >= kFeatureInside * part.area) {
        return true;
    }
    if (inside < kPartInside * part.area) {
        return false;
    }
    cv::Mat grown;
    cv::dilate(inner, grown, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kRing + 1, 2 * kRing + 1}));
    const cv::Mat ring = grown & ~inner;
    const double open = cv::countNonZero(ring & ~theirs);
    return open >= kOpenRing * std::max(1, cv::countNonZero(ring));
}

// Whether most of `r` is the shadow `caster` casts: a shadow is not an object of its own.
bool inShadowOf(const Region& r, const Region& caster) {
    const cv::Rect common = r.box & caster.shadowBox;
    if (caster.shadow.empty() || common.area() < kInShadow * r.area) {
        return false;
    }
    const cv::Mat mine = r.mask(cv::Rect(common.tl() - r.box.tl(), common.size()));
    const cv::Mat shade = caster.shadow(cv::Rect(common.tl() - caster.shadowBox.tl(), common.size()));
    return cv::countNonZero(mine & shade) >= kInShadow * r.area;
}

} // namespace

std::vector<Region> Segmenter::segment(const cv::Mat& bgr) {
    Measures m;
    cv::Mat asFloat;
    bgr.convertTo(asFloat, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(asFloat, m.lab, cv::COLOR_BGR2Lab);
    cv::cvtColor(asFloat, m.hsv, cv::COLOR_BGR2HSV);
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(grey, gx, CV_32F, 1, 0);
    cv::Sobel(grey, gy, CV_32F, 0, 1);
    m.gradient = (cv::abs(gx) + cv::abs(gy)) / 8.0;
    m.colourStep = colourStepOf(m.lab);
    cv::Mat saliency;
    cv::saliency::StaticSaliencySpectralResidual::create()->computeSaliency(bgr, saliency);
    saliency.convertTo(m.saliency, CV_32F);
    const double meanSaliency = cv::mean(m.saliency)[0];
    m.saliency /= std::max(meanSaliency, 1e-6);

    std::vector<Region> found;
    const auto keep = [&](const cv::Rect& box, cv::Mat regionMask, int area) {
        std::optional<Region> r = objectOf(m, box, std::move(regionMask), area);
        if (r &&
            std::none_of(found.begin(), found.end(), [&](const Region& o) { return sameSegment(o, *r); })) {
            found.push_back(std::move(*r));
        }
    };
    // Whole objects first, so a pass's segment that repeats one is not kept twice.
    ObjectProposals::Found proposed = ObjectProposals::propose(bgr, kMaxSide, kBorder);
    for (const Proposal& p : proposed.objects) {
        keep(p.box, p.mask.clone(), p.area);
    }

    cv::Mat shifted;
    cv::pyrMeanShiftFiltering(bgr, shifted, kSpatialRadius, kColourRadius, 1);
    std::vector<cv::Mat> passes;
    for (const int fillStep : kFillSteps) {
        passes.push_back(floodLabels(shifted, fillStep));
    }
    for (const float k : kGraphScales) {
        passes.push_back(graphLabels(bgr, k));
    }
    for (const cv::Mat& labels : passes) {
        const std::vector<LabelStats> stats = statsOf(labels);
        for (std::size_t label = 0; label < stats.size(); ++label) {
            const LabelStats& s = stats[label];
            if (s.area < kMinArea || s.area > kMaxArea || s.maxX - s.minX + 1 > kMaxSide ||
                s.maxY - s.minY + 1 > kMaxSide) {
                continue;
            }
            const cv::Rect box(s.minX, s.minY, s.maxX - s.minX + 1, s.maxY - s.minY + 1);
            keep(box, labels(box) == static_cast<int>(label), s.area);
        }
    }

    // The wholes a part is told by: the objects too large to keep and the kept segments, each with the
    // holes in its outline filled (a face GrabCut left out of a head lies inside the head).
    std::vector<Proposal> wholes = std::move(proposed.larger);
    const std::size_t firstFound = wholes.size();
    for (const Region& r : found) {
        wholes.push_back({r.box, r.mask, r.area});
    }
    for (Proposal& w : wholes) {
        w.mask = filled(w.mask);
        w.area = cv::countNonZero(w.mask);
    }
    std::vector<Region> out;
    for (std::size_t i = 0; i < found.size(); ++i) {
        bool part = false;
        for (std::size_t k = 0; k < wholes.size() && !part; ++k) {
            part = k != firstFound + i && partOf(found[i], wholes[k]);
        }
        const bool shadow = std::any_of(found.begin(), found.end(), [&](const Region& caster) {
            return &caster != &found[i] && inShadowOf(found[i], caster);
        });
        if (!part && !shadow) {
            out.push_back(found[i]);
        }
    }
    return out;
}

} // namespace levelmaker::changes
