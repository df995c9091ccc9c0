#include "Segmenter.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace levelmaker::changes {
namespace {

// Mean-shift radii: 8 px in space, 22 in colour, on one pyramid level: objects of a few dozen pixels
// keep their outline while the grain of a photo flattens.
constexpr double kSpatialRadius = 8.0;
constexpr double kColourRadius = 22.0;
// Neighbouring pixels of the filtered picture join one segment while each channel stays this close:
// a fine and a coarse pass, so both an object's parts and the whole object are offered.
constexpr std::array<int, 2> kFillSteps = {4, 9};
// A border pixel is on the segment's outline at this lightness step (Sobel, grey levels per pixel).
constexpr double kOutlineStep = 5.0;
// The wider surroundings that tell an object from ground seen through a gap, and the colour distance
// that counts as the same ground.
constexpr int kFar = 16;
constexpr double kSameColour = 10.0;
// Surroundings less saturated than this (HSV, 0..1, as a mean vector) have no hue of their own.
constexpr double kGreyGround = 0.12;
// The ring around a segment that its contrast is measured against.
constexpr int kRing = 5;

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

double labDistance(const cv::Vec3f& a, const cv::Vec3f& b) {
    const cv::Vec3f d = a - b;
    return std::sqrt(d.dot(d));
}

} // namespace

std::vector<Region> Segmenter::segment(const cv::Mat& bgr) {
    cv::Mat shifted;
    cv::pyrMeanShiftFiltering(bgr, shifted, kSpatialRadius, kColourRadius, 1);
    cv::Mat lab;
    cv::Mat asFloat;
    bgr.convertTo(asFloat, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(asFloat, lab, cv::COLOR_BGR2Lab);
    cv::Mat hsv;
    cv::cvtColor(asFloat, hsv, cv::COLOR_BGR2HSV);
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(grey, gx, CV_32F, 1, 0);
    cv::Sobel(grey, gy, CV_32F, 0, 1);
    const cv::Mat gradient = (cv::abs(gx) + cv::abs(gy)) / 8.0;

    const int w = bgr.cols;
    const int h = bgr.rows;
    std::vector<Region> out;
    for (const int fillStep : kFillSteps) {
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
                const int area =
                    cv::floodFill(shifted, filled, {x, y}, cv::Scalar(), &box, step, step, flags);
                const int label = ++next;
                cv::Mat regionMask = cv::Mat::zeros(box.size(), CV_8U);
                for (int yy = box.y; yy < box.y + box.height; ++yy) {
                    for (int xx = box.x; xx < box.x + box.width; ++xx) {
                        if (filled.at<std::uint8_t>(yy + 1, xx + 1) != 0 && labels.at<int>(yy, xx) == 0) {
                            labels.at<int>(yy, xx) = label;
                            regionMask.at<std::uint8_t>(yy - box.y, xx - box.x) = 255;
                        }
                    }
                }
                if (area < kMinArea || area > kMaxArea || box.width > kMaxSide || box.height > kMaxSide ||
                    box.x < kBorder || box.y < kBorder || box.x + box.width > w - kBorder ||
                    box.y + box.height > h - kBorder || area < kMinFill * box.width * box.height) {
                    continue;
                }
                // Its surroundings: a ring kRing px wide around the segment.
                const cv::Rect around(box.x - kRing, box.y - kRing, box.width + 2 * kRing,
                                      box.height + 2 * kRing);
                cv::Mat inner = cv::Mat::zeros(around.size(), CV_8U);
                regionMask.copyTo(inner(cv::Rect(kRing, kRing, box.width, box.height)));
                cv::Mat grown;
                cv::dilate(inner, grown,
                           cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kRing + 1, 2 * kRing + 1}));
                const cv::Mat ring = grown & ~inner;
                const cv::Scalar meanIn = cv::mean(lab(around), inner);
                const cv::Scalar meanRing = cv::mean(lab(around), ring);
                const bool seen = std::any_of(
                    out.begin(), out.end(), [&](const Region& o) { return o.box == box && o.area == area; });
                if (seen) {
                    continue;
                }
                Region r;
                r.box = box;
                r.mask = regionMask;
                r.area = area;
                r.contrast =
                    labDistance(cv::Vec3f(float(meanIn[0]), float(meanIn[1]), float(meanIn[2])),
                                cv::Vec3f(float(meanRing[0]), float(meanRing[1]), float(meanRing[2])));
                if (r.contrast < kMinContrast) {
                    continue;
                }
                // A separate object has an outline nearly all round: the share of its border pixels on a
                // lightness or colour step. A patch of blur or a piece cut out of a longer shape has not.
                cv::Mat eroded;
                cv::erode(regionMask, eroded, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}), {-1, -1}, 1,
                          cv::BORDER_CONSTANT, 0);
                const cv::Mat rim = regionMask & ~eroded;
                const cv::Mat onEdge = rim & (gradient(box) >= kOutlineStep);
                r.outline =
                    static_cast<double>(cv::countNonZero(onEdge)) / std::max(1, cv::countNonZero(rim));
                r.sharpness = cv::mean(gradient(box), rim)[0];
                if (r.outline < kMinOutline) {
                    continue;
                }
                // Ground seen through a gap (the sky between a ladder's rungs, grass inside a frame) has the
                // colour of much of the wider surroundings; an object stands apart from them.
                if (groundShare(lab, regionMask, box, meanIn) > kMaxGroundShare) {
                    continue;
                }
                r.saturation = cv::mean(hsv(around), inner)[1];
                r.lightness = meanIn[0];
                r.chromaApart = std::hypot(meanIn[1] - meanRing[1], meanIn[2] - meanRing[2]);
                r.hueApart = hueApart(hsv, regionMask, box);
                // Long and narrow: the segment's thickness (twice its largest inner distance) is small
                // against its length.
                cv::Mat padded;
                cv::copyMakeBorder(regionMask, padded, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
                cv::Mat dist;
                cv::distanceTransform(padded, dist, cv::DIST_L2, 3);
                double thickness = 0;
                cv::minMaxLoc(dist, nullptr, &thickness);
                r.thin = 2.0 * thickness * 3.0 < std::max(box.width, box.height);
                out.push_back(std::move(r));
            }
        }
    }
    return out;
}

} // namespace levelmaker::changes
