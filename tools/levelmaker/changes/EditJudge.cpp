#include "EditJudge.hpp"

#include "EditCraft.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

// Lightness steps (Sobel, in 8-bit grey levels per pixel): below kSmooth a pixel is on no outline; a
// seam raises it by at least kNewEdge.
constexpr float kSmooth = 5.0f;
constexpr float kNewEdge = 10.0f;
constexpr int kTextureRing = 6;
// A ring pixel at this step lies on an outline.
constexpr float kOutlineStep = 20.0f;
// A filled pixel this far (CIELAB dE76) from the ring's mean colour is off the ground.
constexpr double kSpeckColour = 15.0;
// ... and a ring holding no more than this multiple of the outlines of the ground further out.
constexpr double kOutlineOverGround = 1.1;
// Fill pixels within kCarryReach px of an outline meeting the hole carry it on when their step is at
// least kCarriedStep of an outline's.
constexpr int kCarryReach = 3;
constexpr float kCarriedStep = 0.5f;
// Ring colours a fill is compared with.
constexpr std::size_t kGroundSamples = 96;

} // namespace

EditVerdict EditJudge::judge(const cv::Mat& picture, const Edit& edit) {
    EditVerdict v;
    if (edit.changed.width > kMaxChangedWidth || edit.changed.height > kMaxChangedHeight) {
        v.fault = "changes more than fits a touch area";
        return v;
    }
    if (edit.changed.area() == 0) {
        v.fault = "changes nothing";
        return v;
    }
    // Measured one pixel beyond the area on every side, so the footprint's outer border is seen.
    const cv::Rect frame(0, 0, picture.cols, picture.rows);
    const cv::Rect view =
        cv::Rect(edit.area.x - 2, edit.area.y - 2, edit.area.width + 4, edit.area.height + 4) & frame;
    const cv::Rect inner(edit.area.tl() - view.tl(), edit.area.size());
    cv::Mat edited = picture(view).clone();
    edit.pixels.copyTo(edited(inner), edit.footprint);
    cv::Mat footprint = cv::Mat::zeros(view.size(), CV_8U);
    edit.footprint.copyTo(footprint(inner));

    const cv::Mat before = EditCraft::steps(picture(view));
    const cv::Mat after = EditCraft::steps(edited);
    const cv::Mat cross = cv::getStructuringElement(cv::MORPH_RECT, {3, 3});
    cv::Mat grown;
    cv::Mat shrunk;
    cv::dilate(footprint, grown, cross);
    cv::erode(footprint, shrunk, cross);
    // An object laid back moved, mirrored or resized brings its own outline: no cut.
    cv::Mat laid = cv::Mat::zeros(view.size(), CV_8U);
    if (!edit.laid.empty()) {
        edit.laid.copyTo(laid(inner));
        cv::dilate(laid, laid, cross);
    }
    const cv::Mat border = grown & ~shrunk & ~laid;
    int smooth = 0;
    int seams = 0;
    for (int y = 0; y < border.rows; ++y) {
        for (int x = 0; x < border.cols; ++x) {
            if (border.at<std::uint8_t>(y, x) == 0) {
                continue;
            }
            const float b = before.at<float>(y, x);
            if (b < kSmooth) {
                ++smooth;
                seams += after.at<float>(y, x) >= b + kNewEdge ? 1 : 0;
            }
        }
    }
    const int borderPixels = cv::countNonZero(border);
    v.seam = borderPixels > 0 ? static_cast<double>(seams) / borderPixels : 0.0;
    if (v.seam > kMaxSeam) {
        v.fault = "leaves a seam along its border";
        return v;
    }
    if (!edit.fill.empty() && cv::countNonZero(edit.fill) > 0) {
        cv::Mat fill = cv::Mat::zeros(view.size(), CV_8U);
        edit.fill.copyTo(fill(inner));
        cv::Mat outer;
        cv::dilate(
            fill, outer,
            cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kTextureRing + 1, 2 * kTextureRing + 1}));
        // The ring is taken from the photo, outside everything the edit changed and the object it laid
        // back (which may cover its old place with its own unchanged pixels).
        const cv::Mat ring = outer & ~fill & ~footprint & ~laid;
        const double inside = cv::mean(after, fill)[0];
        const double around = cv::countNonZero(ring) > 0 ? cv::mean(before, ring)[0] : 0.0;
        v.texture = around > 0 ? inside / around : 1.0;
        // A fill across another object's outline cuts that outline off and smudges its ends.
        // On textured ground (grain, grass, pebbles) outlines are everywhere: the ring is held to the
        // share of the ground a little further out.
        auto outlineShareOf = [&](const cv::Mat& where) {
            const int pixels = cv::countNonZero(where);
            return pixels > 0
                       ? static_cast<double>(cv::countNonZero(where & (before >= kOutlineStep))) / pixels
                       : 0.0;
        };
        cv::Mat further;
        cv::dilate(
            outer, further,
            cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kTextureRing + 1, 2 * kTextureRing + 1}));
        v.outlineShare = outlineShareOf(ring);
        // A sliver left bare beside an object laid back mirrored or resized is filled from a pixel or two
        // either side: it cannot smudge an outline or a second ground across a hole.
        cv::Mat padded;
        cv::copyMakeBorder(fill, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
        cv::Mat distance;
        cv::distanceTransform(padded, distance, cv::DIST_L2, 3);
        double depth = 0;
        cv::minMaxLoc(distance, nullptr, &depth);
        // A shrunk object leaves a rim of its whole outline bare instead: that is held to the full rules.
        v.sliver = depth <= kSliverDepth && (edit.kind == EditKind::Mirror || edit.kind == EditKind::Enlarge);
        // ... unless the fill takes the outlines on: where an outline meets the hole, the fill next to it
        // still holds a step (patches copied along the line rather than a blur across it).
        cv::Mat meets;
        cv::dilate(fill, meets, cross);
        meets &= ring & (before >= kOutlineStep);
        cv::dilate(meets, meets,
                   cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kCarryReach + 1, 2 * kCarryReach + 1}));
        const cv::Mat carrying = meets & fill;
        const int carryingPixels = cv::countNonZero(carrying);
        v.outlineCarried =
            carryingPixels > 0
                ? static_cast<double>(cv::countNonZero(carrying & (after >= kOutlineStep * kCarriedStep))) /
                      carryingPixels
                : 1.0;
        // A line the fill draws that no outline of the ring leads into (a nostril's shadow patched onto a
        // cheek, a ghost of a hole's rim): the largest run of strong steps inside the fill joined to no
        // outline of the ring.
        {
            // An object laid back brings its own outline, which the fill beside it meets.
            const cv::Mat leads = (ring & (before >= kOutlineStep)) | (laid & (after >= kOutlineStep));
            const cv::Mat drawn = fill & (after >= kOutlineStep);
            cv::Mat labels;
            const int count = cv::connectedComponents(drawn | leads, labels, 8, CV_32S);
            std::vector<int> drawnPixels(static_cast<std::size_t>(count), 0);
            std::vector<bool> led(static_cast<std::size_t>(count), false);
            for (int y = 0; y < labels.rows; ++y) {
                for (int x = 0; x < labels.cols; ++x) {
                    const auto l = static_cast<std::size_t>(labels.at<int>(y, x));
                    if (l == 0) {
                        continue;
                    }
                    drawnPixels[l] += drawn.at<std::uint8_t>(y, x) != 0 ? 1 : 0;
                    led[l] = led[l] || leads.at<std::uint8_t>(y, x) != 0;
                }
            }
            for (std::size_t l = 1; l < drawnPixels.size(); ++l) {
                if (!led[l]) {
                    v.strayLine = std::max(v.strayLine, drawnPixels[l]);
                }
            }
        }
        if (!v.sliver && v.outlineShare > kMaxOutlineShare &&
            v.outlineShare > kOutlineOverGround * outlineShareOf(further & ~outer) &&
            (v.outlineCarried < kMinOutlineCarried || v.outlineShare > kMaxCarriedOutlineShare)) {
            v.fault = "would break an outline it crosses";
            return v;
        }
        // An opening closed over must look like the surface round it: outlines carried across it make
        // a patched lattice, not a closed one.
        if (edit.opening && v.outlineShare > kMaxOutlineShare &&
            v.outlineShare > kOutlineOverGround * outlineShareOf(further & ~outer)) {
            v.fault = "would close an opening across the outlines round it";
            return v;
        }
        // A fill should continue the ground around it: each of its pixels close to some colour of the
        // ring. Blending two grounds (an object's other parts, a fence and the grass) gives in-between
        // colours that the ring does not hold: a smudge.
        cv::Mat lab;
        edited.convertTo(lab, CV_32FC3, 1.0 / 255.0);
        cv::cvtColor(lab, lab, cv::COLOR_BGR2Lab);
        std::vector<cv::Vec3f> ground;
        std::vector<cv::Point> ringPoints;
        cv::findNonZero(ring, ringPoints);
        const std::size_t stride = std::max<std::size_t>(1, ringPoints.size() / kGroundSamples);
        for (std::size_t i = 0; i < ringPoints.size(); i += stride) {
            ground.push_back(lab.at<cv::Vec3f>(ringPoints[i]));
        }
        // ... and that ground one: a ring of two (a roof and the sky, a body and the grass) is no
        // ground a fill can continue.
        const cv::Scalar ringMean = cv::mean(lab, ring);
        double spread = 0;
        for (const cv::Vec3f& g : ground) {
            spread += std::sqrt((g[0] - ringMean[0]) * (g[0] - ringMean[0]) +
                                (g[1] - ringMean[1]) * (g[1] - ringMean[1]) +
                                (g[2] - ringMean[2]) * (g[2] - ringMean[2]));
        }
        v.ringSpread = ground.empty() ? 0.0 : spread / static_cast<double>(ground.size());
        if (!v.sliver && v.ringSpread > kMaxRingSpread) {
            v.fault = "borders more than one ground";
            return v;
        }
        // Specks: a fill holds no more pixels off the ground's colour than the ground itself does; more
        // is a piece of the object (a dark rim, a shadow) dragged into the hole.
        auto strayShare = [&](const cv::Mat& where) {
            return EditJudge::strayShare(lab, where, ringMean, kSpeckColour, 0.0);
        };
        v.specks = strayShare(fill) - strayShare(ring);
        if (v.specks > kMaxSpecks) {
            v.fault = "leaves specks of the object where it filled";
            return v;
        }
        double sum = 0;
        int n = 0;
        for (int y = 0; y < fill.rows; ++y) {
            for (int x = 0; x < fill.cols; ++x) {
                if (fill.at<std::uint8_t>(y, x) == 0 || ground.empty()) {
                    continue;
                }
                const cv::Vec3f p = lab.at<cv::Vec3f>(y, x);
                double nearest = 1e9;
                for (const cv::Vec3f& g : ground) {
                    const cv::Vec3f d = p - g;
                    nearest = std::min(nearest, static_cast<double>(d.dot(d)));
                }
                sum += std::sqrt(nearest);
                ++n;
            }
        }
        v.groundSpread = n > 0 ? sum / n : 0.0;
        if (v.groundSpread > kMaxGroundSpread) {
            v.fault = "would blend different grounds into what it fills";
            return v;
        }
        if (around >= kPlainRing && v.texture < kMinTexture) {
            v.fault = "leaves a smear where it filled";
            return v;
        }
        if (v.texture > kMaxTexture && inside >= kPlainRing) {
            v.fault = "drags streaks into what it filled";
            return v;
        }
        // Pixels each near some ring colour can still average to a tint the ground does not have: the
        // lighter of its tones, or a rim's colour spread thin over the hole.
        const cv::Scalar fillMean = cv::mean(lab, fill);
        v.fillDrift = std::sqrt((fillMean[0] - ringMean[0]) * (fillMean[0] - ringMean[0]) +
                                (fillMean[1] - ringMean[1]) * (fillMean[1] - ringMean[1]) +
                                (fillMean[2] - ringMean[2]) * (fillMean[2] - ringMean[2]));
        if (!v.sliver && v.fillDrift > kMaxFillDrift) {
            v.fault = "fills with a colour the ground around does not have";
            return v;
        }
        if (!v.sliver && v.strayLine > kMaxStrayLine) {
            v.fault = "draws a line the ground around does not lead into";
        }
    }
    return v;
}

double EditJudge::strayShare(const cv::Mat& lab, const cv::Mat& where, const cv::Scalar& mean,
                             double threshold, double ifEmpty) {
    int stray = 0;
    int all = 0;
    for (int y = 0; y < where.rows; ++y) {
        for (int x = 0; x < where.cols; ++x) {
            if (where.at<std::uint8_t>(y, x) != 0) {
                const cv::Vec3f p = lab.at<cv::Vec3f>(y, x);
                const double d =
                    std::sqrt((p[0] - mean[0]) * (p[0] - mean[0]) + (p[1] - mean[1]) * (p[1] - mean[1]) +
                              (p[2] - mean[2]) * (p[2] - mean[2]));
                stray += d > threshold ? 1 : 0;
                ++all;
            }
        }
    }
    return all > 0 ? static_cast<double>(stray) / all : ifEmpty;
}

} // namespace levelmaker::changes
