#include "Recolouring.hpp"

#include "ColourVision.hpp"
#include "EditCraft.hpp"
#include "EditMaker.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace levelmaker::changes {
namespace {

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

} // namespace

std::optional<Edit> Recolouring::make(const cv::Mat& picture, const Region& region, assetgen::Rng& rng) {
    // Only a whole object takes a new colour: a patch of a longer shape (the lit side of a leaf)
    // turned another hue is a blot no photo shows.
    // So does a patch of the ground's own hue (a blade in a meadow, a leaf in a tree).
    // A long narrow segment in pale or muted colour is a part of something (a streak in wood grain, the
    // tip of an antenna): turned alone it leaves a two-tone object.
    if ((region.thin && (region.hueApart < kThinHueApart || region.sameHueAround > kThinSameHue)) ||
        (region.lightness < kMinRecolourLightness && region.chromaApart < kDarkChromaApart) ||
        region.chromaApart < kRecolourChromaApart ||
        region.saturation < kMinSaturation || region.outline < kRecolourOutline ||
        region.hueApart < kRecolourHueApart || region.sameHueAround > kRecolourSameHue || region.light ||
        region.shade) {
        return std::nullopt;
    }
    const cv::Rect area = EditCraft::around(region.box, EditMaker::kPad, picture);
    const cv::Mat original = picture(area);
    cv::Mat hsv;
    original.convertTo(hsv, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(hsv, hsv, cv::COLOR_BGR2HSV);
    const cv::Mat body = EditCraft::maskIn(region, area, 0);
    const float turn = clearestTurn(original, body, rng);
    const float own = hueOf(cv::mean(original, body));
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
    cv::Mat alpha;
    EditCraft::maskIn(region, area, 1).convertTo(alpha, CV_32F, 1.0 / 255.0);
    cv::GaussianBlur(alpha, alpha, {3, 3}, 0);
    cv::Mat turned = hsv.clone();
    for (int y = 0; y < turned.rows; ++y) {
        for (int x = 0; x < turned.cols; ++x) {
            auto& p = turned.at<cv::Vec3f>(y, x);
            p[0] = std::fmod(p[0] + turn + 360.0f, 360.0f);
        }
    }
    cv::cvtColor(turned, turned, cv::COLOR_HSV2BGR);
    turned.convertTo(turned, CV_8UC3, 255.0);
    cv::Mat out = original.clone();
    for (int y = 0; y < hsv.rows; ++y) {
        for (int x = 0; x < hsv.cols; ++x) {
            float weight = alpha.at<float>(y, x);
            if (colouredGround && weight > 0.0f) {
                const float hue = hsv.at<cv::Vec3f>(y, x)[0];
                const float nearer = hueDistance(hue, groundHue) - hueDistance(hue, own);
                weight *= std::clamp(0.5f + nearer / kHueSoftness, 0.0f, 1.0f);
            }
            if (weight <= 0.0f) {
                continue;
            }
            const cv::Vec3b& t = turned.at<cv::Vec3b>(y, x);
            cv::Vec3b& o = out.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c) {
                o[c] = cv::saturate_cast<std::uint8_t>(o[c] * (1.0f - weight) + t[c] * weight);
            }
        }
    }
    return EditCraft::finish(EditKind::Recolour, area, original, out, {});
}

} // namespace levelmaker::changes
