#include "EditMaker.hpp"

#include "ColourVision.hpp"
#include "EditJudge.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

constexpr double kInpaintRadius = 4.0;
// What is filled reaches beyond the segment by the first of these growths whose ring is plain ground:
// past its soft edge, or the outline drawn round it. A ring with more than kMaxStray of its pixels
// kStrayColour from its mean colour still holds a piece of the object (ears, a string, an outline) or
// another object, and an inpainting there leaves a ghost.
constexpr std::array<int, 3> kHoleGrowths = {3, 5, 7};
constexpr int kGroundRing = 5;
constexpr double kStrayColour = 18.0;
constexpr double kMaxStray = 0.015;
// ... or no more than this multiple of the share a ring further out holds.
constexpr double kStrayOverGround = 1.1;
// Thin parts hanging from a hole are taken with it up to this share of its pixels, grown by a soft edge.
constexpr double kMaxAttached = 0.25;
constexpr int kAttachedGrowth = 2;
constexpr int kAttachedReach = 12;
// Ground whose mean step (Sobel, grey levels per pixel) reaches this is textured: a hole there is
// filled with a copy of nearby ground, since inpainting would smooth it into a smear.
constexpr double kTexturedGround = 3.0;
constexpr int kCloneTries = 24;
// A segment this saturated (HSV, 0..1) shows a change of hue.
constexpr double kMinSaturation = 0.2;
// Darker than this (CIELAB L*) a segment is a shadow, a crack or a hole: it has no colour of its own to
// change, and a hue turned there shows as a stain.
constexpr double kMinRecolourLightness = 32.0;
// A long narrow segment this far in hue from its surroundings is a stripe or a letter of its own colour;
// nearer, it is a lit or shaded streak of the surface it lies on.
constexpr double kThinRecolourHueApart = 60.0;
// ... and its own hue may go on around hardly any of its ring: a stalk or a streak running on past the
// segment (into the grass it grows from) shows there that it is cut from something longer.
constexpr double kThinRecolourSameHue = 0.04;
// A segment that differs from its surroundings by lightness alone (a lit streak in wood grain, a glint
// on water) is light on a surface, not an object of its own colour: CIELAB a*b* distance needed.
constexpr double kRecolourChromaApart = 10.0;
// The share of its border on an outline that a segment needs to be taken for a whole object.
constexpr double kRecolourOutline = 0.8;
// Degrees of hue between a segment and its surroundings for it to be an object of its own colour.
constexpr double kRecolourHueApart = 25.0;
// A segment whose own hue goes on around this much of its ring is part of a larger shape, or a lit or
// shaded patch of one: turned alone, it leaves half an object in a new colour.
constexpr double kRecolourSameHue = 0.25;
// A segment moved, mirrored or resized must be a whole object standing free: an outline nearly all
// round and hardly any of its own hue going on past it. Otherwise it is a piece of a larger shape (a fin
// of a rocket, a tuft of foliage) and changing its size or side leaves that shape lopsided.
constexpr double kFreeOutline = 0.85;
constexpr double kFreeSameHue = 0.1;
// An outline softer than this (mean Sobel step, grey levels per pixel) belongs to something out of
// focus: moved, mirrored or copied, its blur is cut off where the copy ends.
constexpr double kSharpOutline = 14.0;
constexpr double kEnlarge = 1.3;
constexpr double kShrink = 0.7;
// A duplicate's spot: its surroundings within this CIELAB distance of the original's, and no busier
// than this multiple of them (plus a little for noise).
constexpr double kSpotColour = 16.0;
constexpr double kSpotBusy = 1.4;
constexpr int kSpotTries = 16;
// Room a copy keeps from other segments, px.
constexpr int kLandingRim = 4;
constexpr int kCopyRim = 3;

cv::Mat ellipse(int radius) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * radius + 1, 2 * radius + 1});
}

// The segment's mask in an area around it, grown by `grow` px for the soft edge a photo gives it.
cv::Mat maskIn(const Region& region, const cv::Rect& area, int grow) {
    cv::Mat m = cv::Mat::zeros(area.size(), CV_8U);
    region.mask.copyTo(m(cv::Rect(region.box.tl() - area.tl(), region.box.size())));
    if (grow > 0) {
        cv::dilate(m, m, ellipse(grow));
    }
    return m;
}

// Pixels where two pictures differ at all.
cv::Mat differing(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    cv::Mat channels[3];
    cv::split(diff, channels);
    return (channels[0] | channels[1] | channels[2]) > 0;
}

// `top` laid over `base` with the alpha of `mask` (CV_8U) softened by a 3 x 3 blur.
cv::Mat blend(const cv::Mat& base, const cv::Mat& top, const cv::Mat& mask) {
    cv::Mat alpha;
    mask.convertTo(alpha, CV_32F, 1.0 / 255.0);
    cv::GaussianBlur(alpha, alpha, {3, 3}, 0);
    cv::Mat b;
    cv::Mat t;
    base.convertTo(b, CV_32FC3);
    top.convertTo(t, CV_32FC3);
    cv::Mat a3;
    cv::merge(std::vector<cv::Mat>{alpha, alpha, alpha}, a3);
    cv::Mat out = b.mul(cv::Scalar::all(1.0) - a3) + t.mul(a3);
    cv::Mat result;
    out.convertTo(result, CV_8UC3);
    return result;
}

Edit finish(EditKind kind, const cv::Rect& area, const cv::Mat& original, cv::Mat pixels, cv::Mat fill) {
    Edit e;
    e.kind = kind;
    e.area = area;
    e.footprint = differing(original, pixels);
    e.pixels = std::move(pixels);
    e.fill = std::move(fill);
    const cv::Rect box = cv::boundingRect(e.footprint);
    e.changed = box + area.tl();
    return e;
}

cv::Rect around(const cv::Rect& box, int pad, const cv::Mat& picture) {
    const cv::Rect grown(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad);
    return grown & cv::Rect(0, 0, picture.cols, picture.rows);
}

// The hole with the thin parts that hang from it (a stick, an antenna, a string: pixels off the ground's
// `mean` colour joined to the hole and ending inside the area), so that taking an object away leaves none of
// it behind. The hole as it is when those parts reach the area's edge or outweigh kMaxAttached of it: they
// belong to something else then.
cv::Mat withAttachedParts(const cv::Mat& lab, const cv::Mat& hole, const cv::Scalar& mean) {
    cv::Mat off = cv::Mat::zeros(hole.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y) {
        for (int x = 0; x < lab.cols; ++x) {
            const cv::Vec3f p = lab.at<cv::Vec3f>(y, x);
            const double d =
                std::sqrt((p[0] - mean[0]) * (p[0] - mean[0]) + (p[1] - mean[1]) * (p[1] - mean[1]) +
                          (p[2] - mean[2]) * (p[2] - mean[2]));
            off.at<std::uint8_t>(y, x) = d > kStrayColour && hole.at<std::uint8_t>(y, x) == 0 ? 255 : 0;
        }
    }
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(off, labels, stats, centroids, 8, CV_32S);
    cv::Mat touching;
    cv::dilate(hole, touching, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    std::vector<bool> attached(static_cast<std::size_t>(count), false);
    for (int y = 0; y < labels.rows; ++y) {
        for (int x = 0; x < labels.cols; ++x) {
            if (touching.at<std::uint8_t>(y, x) != 0) {
                attached[static_cast<std::size_t>(labels.at<int>(y, x))] = true;
            }
        }
    }
    int weight = 0;
    for (int l = 1; l < count; ++l) {
        if (!attached[static_cast<std::size_t>(l)]) {
            continue;
        }
        const int left = stats.at<int>(l, cv::CC_STAT_LEFT);
        const int top = stats.at<int>(l, cv::CC_STAT_TOP);
        if (left == 0 || top == 0 || left + stats.at<int>(l, cv::CC_STAT_WIDTH) == hole.cols ||
            top + stats.at<int>(l, cv::CC_STAT_HEIGHT) == hole.rows) {
            return hole;
        }
        weight += stats.at<int>(l, cv::CC_STAT_AREA);
    }
    if (weight == 0 || weight > kMaxAttached * cv::countNonZero(hole)) {
        return hole;
    }
    cv::Mat parts = cv::Mat::zeros(hole.size(), CV_8U);
    for (int y = 0; y < labels.rows; ++y) {
        for (int x = 0; x < labels.cols; ++x) {
            const int l = labels.at<int>(y, x);
            if (l > 0 && attached[static_cast<std::size_t>(l)]) {
                parts.at<std::uint8_t>(y, x) = 255;
            }
        }
    }
    cv::dilate(parts, parts, ellipse(kAttachedGrowth));
    return hole | parts;
}

// The hole to fill for taking the segment away, or nothing when no growth of it is ringed by plain
// ground alone. `alone` holds the ring to plain ground outright, not to the ground further out: an object
// laid back moved or resized must stand on one ground, not against another object (a body it hangs from)
// that goes on beyond the ring.
std::optional<cv::Mat> holeFor(const cv::Mat& original, const Region& region, const cv::Rect& area,
                               bool alone = false) {
    cv::Mat lab;
    original.convertTo(lab, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);
    for (const int grow : kHoleGrowths) {
        cv::Mat hole = maskIn(region, area, grow);
        cv::Mat outer;
        cv::dilate(hole, outer, ellipse(kGroundRing));
        const cv::Mat ring = outer & ~hole;
        const int n = cv::countNonZero(ring);
        if (n == 0) {
            continue;
        }
        // Textured ground (grass, sand, grain) strays from its own mean everywhere; a piece of the
        // object strays only next to it. So the ring is held to the ground a little further out.
        cv::Mat far;
        cv::dilate(outer, far, ellipse(kGroundRing));
        const cv::Mat band = far & ~outer;
        const cv::Scalar mean = cv::mean(lab, ring);
        auto strayShare = [&](const cv::Mat& where) {
            return EditJudge::strayShare(lab, where, mean, kStrayColour, 1.0);
        };
        const double share = strayShare(ring);
        if (share <= kMaxStray || (!alone && share <= strayShare(band) * kStrayOverGround)) {
            return withAttachedParts(lab, hole, mean);
        }
    }
    return std::nullopt;
}

// The area with its hole filled by the same shape of nearby ground: among shifts of a little more than
// the area's size, the one whose ring matches the hole's ring best (mean squared BGR difference), with
// no segment under the copied part. Nothing when no such ground lies in the picture.
std::optional<cv::Mat> clonedGround(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole,
                                    const cv::Mat& ring, const cv::Mat& taken, assetgen::Rng& rng) {
    const cv::Rect frame(0, 0, picture.cols, picture.rows);
    cv::Mat original;
    picture(area).convertTo(original, CV_32FC3);
    std::optional<cv::Rect> best;
    double bestCost = 0;
    for (int i = 0; i < kCloneTries; ++i) {
        const int reach = std::max(area.width, area.height) / 2 + rng.range(0, 30);
        const double angle = 2.0 * CV_PI * (i + rng.range(0, 99) / 100.0) / kCloneTries;
        const cv::Rect from = area + cv::Point(static_cast<int>(std::lround(reach * std::cos(angle))),
                                               static_cast<int>(std::lround(reach * std::sin(angle))));
        if ((from & frame) != from || cv::countNonZero(taken(from) & hole) > 0) {
            continue;
        }
        cv::Mat source;
        picture(from).convertTo(source, CV_32FC3);
        cv::Mat diff = original - source;
        diff = diff.mul(diff);
        const cv::Scalar cost = cv::mean(diff, ring);
        const double total = cost[0] + cost[1] + cost[2];
        if (!best || total < bestCost) {
            best = from;
            bestCost = total;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return blend(picture(area), picture(*best), hole);
}

std::optional<Edit> removed(EditKind kind, const cv::Mat& picture, const Region& region, const cv::Mat& taken,
                            assetgen::Rng& rng) {
    // Room beyond the usual margin for the thin parts that hang from the object.
    const cv::Rect area = around(region.box, EditMaker::kPad + kAttachedReach, picture);
    const cv::Mat original = picture(area);
    const std::optional<cv::Mat> found = holeFor(original, region, area);
    if (!found) {
        return std::nullopt;
    }
    const cv::Mat hole = *found;
    cv::Mat grey;
    cv::cvtColor(original, grey, cv::COLOR_BGR2GRAY);
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(grey, gx, CV_32F, 1, 0);
    cv::Sobel(grey, gy, CV_32F, 0, 1);
    const cv::Mat steps = (cv::abs(gx) + cv::abs(gy)) / 8.0;
    cv::Mat outer;
    cv::dilate(hole, outer, ellipse(kGroundRing));
    const cv::Mat ring = outer & ~hole;
    if (cv::mean(steps, ring)[0] >= kTexturedGround) {
        if (std::optional<cv::Mat> cloned = clonedGround(picture, area, hole, ring, taken, rng)) {
            return finish(kind, area, original, *cloned, hole);
        }
    }
    cv::Mat out;
    cv::inpaint(original, hole, out, kInpaintRadius, cv::INPAINT_TELEA);
    return finish(kind, area, original, out, hole);
}

// The hue turn, among a few a person would try, whose result stands out most for the viewer who sees
// it least (the mean colour before and after, under every vision the checker simulates).
float clearestTurn(const cv::Mat& original, const cv::Mat& mask, assetgen::Rng& rng) {
    const cv::Scalar mean = cv::mean(original, mask);
    cv::Mat colour(1, 1, CV_32FC3, cv::Scalar(mean[0] / 255.0, mean[1] / 255.0, mean[2] / 255.0));
    cv::Mat hsv;
    cv::cvtColor(colour, hsv, cv::COLOR_BGR2HSV);
    const int jitter = rng.range(-15, 15);
    float best = 0;
    double bestSeen = -1;
    for (const int turn : {120, -120, 180, 90, -90, 150, -150}) {
        cv::Mat turned = hsv.clone();
        auto& p = turned.at<cv::Vec3f>(0, 0);
        p[0] = std::fmod(p[0] + static_cast<float>(turn + jitter) + 360.0f, 360.0f);
        cv::cvtColor(turned, turned, cv::COLOR_HSV2BGR);
        const auto& b = colour.at<cv::Vec3f>(0, 0);
        const auto& a = turned.at<cv::Vec3f>(0, 0);
        auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
        };
        const std::uint8_t before[3] = {byte(b[2]), byte(b[1]), byte(b[0])};
        const std::uint8_t after[3] = {byte(a[2]), byte(a[1]), byte(a[0])};
        double seen = 1e9;
        for (levelcheck::Vision v : levelcheck::kVisions) {
            seen =
                std::min(seen, levelcheck::ColourVision::deltaE76(levelcheck::ColourVision::toLab(v, before),
                                                                  levelcheck::ColourVision::toLab(v, after)));
        }
        if (seen > bestSeen) {
            bestSeen = seen;
            best = static_cast<float>(turn + jitter);
        }
    }
    return best;
}

std::optional<Edit> recoloured(const cv::Mat& picture, const Region& region, assetgen::Rng& rng) {
    // Only a whole object takes a new colour: a patch of a longer shape (the lit side of a leaf)
    // turned another hue is a blot no photo shows.
    // So does a patch of the ground's own hue (a blade in a meadow, a leaf in a tree).
    // A long narrow segment in pale or muted colour is a part of something (a streak in wood grain, the
    // tip of an antenna): turned alone it leaves a two-tone object.
    if ((region.thin &&
         (region.hueApart < kThinRecolourHueApart || region.sameHueAround > kThinRecolourSameHue)) ||
        region.lightness < kMinRecolourLightness || region.chromaApart < kRecolourChromaApart ||
        region.saturation < kMinSaturation || region.outline < kRecolourOutline ||
        region.hueApart < kRecolourHueApart || region.sameHueAround > kRecolourSameHue || region.light ||
        region.shade) {
        return std::nullopt;
    }
    const cv::Rect area = around(region.box, EditMaker::kPad, picture);
    const cv::Mat original = picture(area);
    cv::Mat hsv;
    original.convertTo(hsv, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(hsv, hsv, cv::COLOR_BGR2HSV);
    const float turn = clearestTurn(original, maskIn(region, area, 0), rng);
    for (int y = 0; y < hsv.rows; ++y) {
        for (int x = 0; x < hsv.cols; ++x) {
            auto& p = hsv.at<cv::Vec3f>(y, x);
            p[0] = std::fmod(p[0] + turn + 360.0f, 360.0f);
        }
    }
    cv::Mat turned;
    cv::cvtColor(hsv, turned, cv::COLOR_HSV2BGR);
    turned.convertTo(turned, CV_8UC3, 255.0);
    const cv::Mat out = blend(original, turned, maskIn(region, area, 1));
    return finish(EditKind::Recolour, area, original, out, {});
}

struct Surroundings {
    cv::Scalar colour;
    double busy = 0;
};

Surroundings surroundings(const cv::Mat& lab, const cv::Mat& gradient, const cv::Rect& box,
                          const cv::Mat& mask) {
    cv::Mat outer;
    cv::dilate(mask, outer, ellipse(6));
    const cv::Mat ring = outer & ~mask;
    return {cv::mean(lab(box), ring), cv::mean(gradient(box), outer)[0]};
}

double labDistance(const cv::Scalar& a, const cv::Scalar& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

std::optional<Edit> duplicated(const cv::Mat& picture, const Region& region, const cv::Mat& taken,
                               assetgen::Rng& rng) {
    const cv::Rect area = around(region.box, EditMaker::kPad, picture);
    const cv::Mat mask = maskIn(region, area, 2);
    cv::Mat lab;
    cv::Mat asFloat;
    picture.convertTo(asFloat, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(asFloat, lab, cv::COLOR_BGR2Lab);
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(grey, gx, CV_32F, 1, 0);
    cv::Sobel(grey, gy, CV_32F, 0, 1);
    cv::Mat gradient = (cv::abs(gx) + cv::abs(gy)) / 8.0;
    // The original's own surroundings, without the segment itself.
    cv::Mat outer;
    cv::dilate(mask, outer, ellipse(6));
    const cv::Mat ring = outer & ~mask;
    const Surroundings home{cv::mean(lab(area), ring), cv::mean(gradient(area), ring)[0]};
    cv::Mat landing;
    cv::dilate(mask, landing, ellipse(kLandingRim));

    const cv::Rect frame(Segmenter::kBorder - 4, Segmenter::kBorder - 4,
                         picture.cols - 2 * (Segmenter::kBorder - 4),
                         picture.rows - 2 * (Segmenter::kBorder - 4));
    std::optional<cv::Rect> best;
    double bestScore = 0;
    for (int i = 0; i < kSpotTries; ++i) {
        const int side = rng.chance(0.5) ? 1 : -1;
        const cv::Point shift(side * (region.box.width + rng.range(14, 80)), rng.range(-20, 20));
        const cv::Rect spot = area + shift;
        // The copy, with its blended rim, lies on no other segment; the rest of its area may.
        if ((spot & frame) != spot || cv::countNonZero(taken(spot) & landing) > 0) {
            continue;
        }
        const Surroundings there = surroundings(lab, gradient, spot, mask);
        const double colour = labDistance(there.colour, home.colour);
        if (colour > kSpotColour || there.busy > kSpotBusy * home.busy + 2.0) {
            continue;
        }
        const double score = colour + 4.0 * there.busy;
        if (!best || score < bestScore) {
            best = spot;
            bestScore = score;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // The copy is laid over the spot with a soft edge, its colours moved by the difference between the
    // grounds around the two places, so that the rim it brings along matches the ground it lands on.
    const cv::Rect dest = *best;
    cv::Mat bgrRing;
    cv::dilate(mask, bgrRing, ellipse(6));
    bgrRing &= ~mask;
    const cv::Scalar shiftBy = cv::mean(picture(dest), bgrRing) - cv::mean(picture(area), bgrRing);
    cv::Mat copy;
    picture(area).convertTo(copy, CV_32FC3);
    copy += shiftBy;
    copy.convertTo(copy, CV_8UC3);
    // It brings kCopyRim px of its own ground, so that its edge lies on ground against ground.
    const cv::Mat blended = blend(picture(dest), copy, maskIn(region, area, kCopyRim));
    return finish(EditKind::Duplicate, dest, picture(dest), blended, {});
}

// The segment laid back into its inpainted place through `warp` (a 2 x 3 affine map of the area).
std::optional<Edit> relaid(EditKind kind, const cv::Mat& picture, const Region& region, const cv::Mat& warp,
                           int pad) {
    const cv::Rect area = around(region.box, pad, picture);
    const cv::Mat original = picture(area);
    const std::optional<cv::Mat> found = holeFor(original, region, area, true);
    if (!found) {
        return std::nullopt;
    }
    const cv::Mat hole = *found;
    cv::Mat background;
    cv::inpaint(original, hole, background, kInpaintRadius, cv::INPAINT_TELEA);
    // The object with its outline (the hole, less the ground at its rim) is what moves.
    cv::Mat object;
    cv::erode(hole, object, ellipse(1));
    cv::Mat moved;
    cv::warpAffine(original, moved, warp, area.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::Mat movedMask;
    cv::warpAffine(object, movedMask, warp, area.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    const cv::Mat out = blend(background, moved, movedMask);
    return finish(kind, area, original, out, hole & ~(movedMask > 0));
}

std::optional<Edit> mirrored(const cv::Mat& picture, const Region& region) {
    const cv::Rect area = around(region.box, EditMaker::kPad, picture);
    // x' = (left + right) - x about the box's middle, in area pixels.
    const double axis = (region.box.x - area.x) * 2.0 + region.box.width - 1;
    const cv::Mat warp = (cv::Mat_<double>(2, 3) << -1, 0, axis, 0, 1, 0);
    return relaid(EditKind::Mirror, picture, region, warp, EditMaker::kPad);
}

std::optional<Edit> scaled(EditKind kind, const cv::Mat& picture, const Region& region, double factor) {
    const int pad =
        EditMaker::kPad +
        static_cast<int>(std::ceil((factor - 1.0) * std::max(region.box.width, region.box.height)));
    const cv::Rect area = around(region.box, std::max(pad, EditMaker::kPad), picture);
    // The base's middle stays where it is, so the object still stands where it stood.
    const double baseX = region.box.x - area.x + region.box.width / 2.0;
    const double baseY = region.box.y - area.y + region.box.height - 1.0;
    // warpAffine maps output pixels back to the source: source = base + (out - base) / factor.
    const double inv = 1.0 / factor;
    const cv::Mat warp = (cv::Mat_<double>(2, 3) << inv, 0, baseX * (1 - inv), 0, inv, baseY * (1 - inv));
    return relaid(kind, picture, region, warp, std::max(pad, EditMaker::kPad));
}

} // namespace

std::vector<EditKind> EditMaker::kindsFor(const Region& region, assetgen::Rng& rng) {
    if (region.light) {
        // Light falling on something has no shape of its own to take away, move or resize.
        return {};
    }
    if (region.thin) {
        // A stripe, a letter or a handle: it goes, or, when boldly coloured, changes colour.
        std::vector<EditKind> kinds{EditKind::DeletePart};
        if (region.saturation >= kMinSaturation && region.hueApart >= kThinRecolourHueApart &&
            region.sameHueAround <= kThinRecolourSameHue) {
            kinds.push_back(EditKind::Recolour);
        }
        rng.shuffle(kinds);
        return kinds;
    }
    std::vector<EditKind> kinds{EditKind::Remove};
    // A lit or shaded patch of a surface has no shape of its own: moved, copied or resized it leaves a
    // blur of light where no light falls.
    const bool sharp = region.sharpness >= kSharpOutline && !region.shade;
    const bool free = region.outline >= kFreeOutline && region.sameHueAround <= kFreeSameHue;
    if (sharp) {
        kinds.push_back(EditKind::Duplicate);
    }
    if (sharp && free) {
        kinds.insert(kinds.end(), {EditKind::Mirror, EditKind::Shrink});
    }
    if (region.saturation >= kMinSaturation) {
        kinds.push_back(EditKind::Recolour);
    }
    if (sharp && free && std::max(region.box.width, region.box.height) * kEnlarge <= Segmenter::kMaxSide + 6) {
        kinds.push_back(EditKind::Enlarge);
    }
    rng.shuffle(kinds);
    return kinds;
}

std::optional<Edit> EditMaker::make(EditKind kind, const cv::Mat& picture, const Region& region,
                                    const cv::Mat& taken, assetgen::Rng& rng) {
    switch (kind) {
    case EditKind::Remove:
    case EditKind::DeletePart:
        return removed(kind, picture, region, taken, rng);
    case EditKind::Recolour:
        return recoloured(picture, region, rng);
    case EditKind::Duplicate:
        return duplicated(picture, region, taken, rng);
    case EditKind::Mirror:
        return mirrored(picture, region);
    case EditKind::Enlarge:
        return scaled(kind, picture, region, kEnlarge);
    case EditKind::Shrink:
        return scaled(kind, picture, region, kShrink);
    }
    return std::nullopt;
}

} // namespace levelmaker::changes
