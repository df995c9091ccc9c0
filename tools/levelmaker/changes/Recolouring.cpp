#include "Recolouring.hpp"

#include "ColourVision.hpp"
#include "EditCraft.hpp"
#include "EditMaker.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace levelmaker::changes {
namespace {

// Darker than this (CIELAB L*) a segment is a shadow, a crack or a hole: it has no colour of its own to
// change, and a hue turned there shows as a stain.
constexpr double kMinRecolourLightness = 32.0;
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

} // namespace

std::optional<Edit> Recolouring::make(const cv::Mat& picture, const Region& region, assetgen::Rng& rng) {
    // Only a whole object takes a new colour: a patch of a longer shape (the lit side of a leaf)
    // turned another hue is a blot no photo shows.
    // So does a patch of the ground's own hue (a blade in a meadow, a leaf in a tree).
    // A long narrow segment in pale or muted colour is a part of something (a streak in wood grain, the
    // tip of an antenna): turned alone it leaves a two-tone object.
    if ((region.thin && (region.hueApart < kThinHueApart || region.sameHueAround > kThinSameHue)) ||
        region.lightness < kMinRecolourLightness || region.chromaApart < kRecolourChromaApart ||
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
    const float turn = clearestTurn(original, EditCraft::maskIn(region, area, 0), rng);
    for (int y = 0; y < hsv.rows; ++y) {
        for (int x = 0; x < hsv.cols; ++x) {
            auto& p = hsv.at<cv::Vec3f>(y, x);
            p[0] = std::fmod(p[0] + turn + 360.0f, 360.0f);
        }
    }
    cv::Mat turned;
    cv::cvtColor(hsv, turned, cv::COLOR_HSV2BGR);
    turned.convertTo(turned, CV_8UC3, 255.0);
    const cv::Mat out = EditCraft::blend(original, turned, EditCraft::maskIn(region, area, 1));
    return EditCraft::finish(EditKind::Recolour, area, original, out, {});
}

} // namespace levelmaker::changes
