#include "Recolouring.hpp"

#include "ChangeMaker.hpp"
#include "DifferenceMeasure.hpp"
#include "EditCraft.hpp"
#include "EditMaker.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace levelmaker::changes {
namespace {

using levelcheck::DifferenceMeasure;

// On a coloured ground a pixel turns fully when its hue lies kHueSoftness / 2 degrees nearer the
// object's than the ground's, not at all when as much nearer the ground's. The ground is the ring of
// kGroundRing px round the object.
constexpr float kHueSoftness = 30.0f;
constexpr int kGroundRing = 4;

// Darker than this (CIELAB L*) a segment is a shadow, a crack or a hole: it has no colour of its own to
// change, and a hue turned there shows as a stain ...
constexpr double kMinRecolourLightness = 32.0;
// ... unless its colour stands this far (CIELAB a*b*) from its surroundings': a shadow or a hole keeps
// the tint of the ground it darkens, a dark red bottle or a navy cup has a strong colour of its own.
// Nearer, a dark patch between lit objects is mostly the ground seen through a gap.
constexpr double kDarkChromaApart = 40.0;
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
// After the turn a pixel keeps this share of its hue's offset from the object's, and at most
// kMaxHueOffset degrees: the shading's hues stay within one family of the new colour.
constexpr float kHueOffsetKept = 0.5f;
constexpr float kMaxHueOffset = 15.0f;
// The hue turns a person would try (degrees), each moved by a little jitter.
constexpr std::array<int, 7> kTurns = {120, -120, 180, 90, -90, 150, -150};
// When no turn alone is seen by every viewer with the margin the maker asks of a change (the checker's
// colour margin), the object is also made this much lighter or darker as a whole. Not sooner: a change
// of lightness can draw a new edge along an outline that was one of colour alone.
constexpr double kSeenByAll = ChangeMaker::kHeadroom;
constexpr std::array<float, 4> kLightnessSteps = {0.75f, 1.3f, 0.6f, 1.5f};

// The HSV hue (degrees) and saturation (0..1) of a BGR colour in 0..255.
cv::Vec3f hsvOf(const cv::Scalar& bgr) {
    cv::Mat colour(1, 1, CV_32FC3, cv::Scalar(bgr[0] / 255.0, bgr[1] / 255.0, bgr[2] / 255.0));
    cv::cvtColor(colour, colour, cv::COLOR_BGR2HSV);
    return colour.at<cv::Vec3f>(0, 0);
}

float hueOf(const cv::Scalar& bgr) {
    return hsvOf(bgr)[0];
}

float saturationOf(const cv::Scalar& bgr) {
    return hsvOf(bgr)[1];
}

float hueDistance(float a, float b) {
    const float apart = std::abs(a - b);
    return std::min(apart, 360.0f - apart);
}

// The signed turn (degrees, -180..180) from hue b to hue a.
float hueOffset(float a, float b) {
    return std::remainder(a - b, 360.0f);
}

// The object's own hue: the mean of its pixels' hues round the circle, each counted by its saturation
// (a grey highlight's hue is noise).
float meanHue(const cv::Mat& hsv, const cv::Mat& mask) {
    double x = 0;
    double y = 0;
    for (int r = 0; r < hsv.rows; ++r) {
        for (int c = 0; c < hsv.cols; ++c) {
            if (mask.at<std::uint8_t>(r, c) != 0) {
                const cv::Vec3f& p = hsv.at<cv::Vec3f>(r, c);
                x += p[1] * std::cos(p[0] * CV_PI / 180.0);
                y += p[1] * std::sin(p[0] * CV_PI / 180.0);
            }
        }
    }
    return static_cast<float>(std::fmod(std::atan2(y, x) * 180.0 / CV_PI + 360.0, 360.0));
}

// The object in a new colour: every pixel's hue set to `target` plus a fraction of its own offset from
// the object's hue `own` (at most kMaxHueOffset), so an object shaded from blue to violet comes out one
// colour, not two; saturation kept and value scaled by `lightness`, so its texture and shading stay.
// `weight` says how far each pixel takes the new colour.
cv::Mat recoloured(const cv::Mat& original, const cv::Mat& hsv, const cv::Mat& weight, float own,
                   float target, float lightness) {
    cv::Mat turned = hsv.clone();
    for (int y = 0; y < turned.rows; ++y) {
        for (int x = 0; x < turned.cols; ++x) {
            auto& p = turned.at<cv::Vec3f>(y, x);
            const float offset =
                std::clamp(hueOffset(p[0], own) * kHueOffsetKept, -kMaxHueOffset, kMaxHueOffset);
            p[0] = std::fmod(target + offset + 720.0f, 360.0f);
            p[2] = std::min(1.0f, p[2] * lightness);
        }
    }
    cv::cvtColor(turned, turned, cv::COLOR_HSV2BGR);
    turned.convertTo(turned, CV_8UC3, 255.0);
    cv::Mat out = original.clone();
    for (int y = 0; y < out.rows; ++y) {
        for (int x = 0; x < out.cols; ++x) {
            const float w = weight.at<float>(y, x);
            if (w <= 0.0f) {
                continue;
            }
            const cv::Vec3b& t = turned.at<cv::Vec3b>(y, x);
            cv::Vec3b& o = out.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c) {
                o[c] = cv::saturate_cast<std::uint8_t>(o[c] * (1.0f - w) + t[c] * w);
            }
        }
    }
    return out;
}

} // namespace

std::optional<Edit> Recolouring::make(const cv::Mat& picture, const Region& region, assetgen::Rng& rng) {
    // Only a whole object takes a new colour: a patch of a longer shape (the lit side of a leaf)
    // turned another hue is a blot no photo shows.
    // So does a patch of the ground's own hue (a blade in a meadow, a leaf in a tree).
    // A long narrow segment in pale or muted colour is a part of something (a streak in wood grain, the
    // tip of an antenna): turned alone it leaves a two-tone object.
    if ((region.thin && (region.hueApart < kThinHueApart || region.sameHueAround > kThinSameHue)) ||
        (region.lightness < kMinRecolourLightness && region.chromaApart < kDarkChromaApart) ||
        region.chromaApart < kRecolourChromaApart || region.saturation < kMinSaturation ||
        region.outline < kRecolourOutline || region.hueApart < kRecolourHueApart ||
        region.sameHueAround > kRecolourSameHue || region.light || region.shade) {
        return std::nullopt;
    }
    const cv::Rect area = EditCraft::around(region.box, EditMaker::kPad, picture);
    const cv::Mat original = picture(area);
    cv::Mat hsv;
    original.convertTo(hsv, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(hsv, hsv, cv::COLOR_BGR2HSV);
    const cv::Mat body = EditCraft::maskIn(region, area, 0);
    const float own = meanHue(hsv, body);
    cv::Mat ring;
    cv::dilate(body, ring, EditCraft::ellipse(kGroundRing));
    ring &= ~body;
    const cv::Scalar groundColour = cv::mean(original, ring);
    // A grey or white ground has no hue a turn would show on; a coloured one is told from the object by
    // which of the two hues a pixel lies nearer.
    const bool colouredGround = saturationOf(groundColour) >= kMinSaturation;
    const float groundHue = hueOf(groundColour);
    // Each pixel turns as far as the segment's soft edge reaches it and only as far as it is of the
    // object's own hue: the ground's pixels along the edge, and a ground seen through it, keep theirs,
    // so no ring of the turned ground's colour shows round the object.
    cv::Mat weight;
    EditCraft::maskIn(region, area, 1).convertTo(weight, CV_32F, 1.0 / 255.0);
    cv::GaussianBlur(weight, weight, {3, 3}, 0);
    if (colouredGround) {
        for (int y = 0; y < hsv.rows; ++y) {
            for (int x = 0; x < hsv.cols; ++x) {
                const float hue = hsv.at<cv::Vec3f>(y, x)[0];
                const float nearer = hueDistance(hue, groundHue) - hueDistance(hue, own);
                weight.at<float>(y, x) *= std::clamp(0.5f + nearer / kHueSoftness, 0.0f, 1.0f);
            }
        }
    }
    // The candidate the viewer who sees it least sees best, as the checker measures it over the object:
    // the turns first, and only when none is seen by all, the turns with a change of lightness too.
    const levelcheck::JpegImage before = EditCraft::jpegImageOf(original);
    const cv::Point middle = (region.box.tl() + region.box.br()) / 2 - area.tl();
    const int jitter = rng.range(-15, 15);
    cv::Mat out;
    double bestSeen = -1;
    auto tryColour = [&](int turn, float lightness) {
        cv::Mat candidate =
            recoloured(original, hsv, weight, own, own + static_cast<float>(turn + jitter), lightness);
        const levelcheck::Difference d =
            DifferenceMeasure::measure(before, EditCraft::jpegImageOf(candidate), middle.x, middle.y,
                                       region.box.width / 2 + 2, region.box.height / 2 + 2);
        if (d.lowestColourMargin() > bestSeen) {
            bestSeen = d.lowestColourMargin();
            out = std::move(candidate);
        }
    };
    for (const int turn : kTurns) {
        tryColour(turn, 1.0f);
    }
    for (std::size_t step = 0; step < kLightnessSteps.size() && bestSeen < kSeenByAll; ++step) {
        for (const int turn : kTurns) {
            tryColour(turn, kLightnessSteps[step]);
        }
    }
    return EditCraft::finish(EditKind::Recolour, area, original, out, {});
}

} // namespace levelmaker::changes
