/*
 * Finds the shadow beside an object by comparing the pixels close around it with the ground a
 * little further out. The mask is grown by two radii: the ring between them gives the ground's
 * median colour, and the pixels inside the smaller one are tested against it. Of those dark
 * enough, the ones connected to the object are kept, and handed back in picture coordinates if
 * they are numerous enough.
 */
#include "CastShadow.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

cv::Mat disc(int radius) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * radius + 1, 2 * radius + 1});
}

} // namespace

// Each channel's median is taken on its own, the upper middle one for an even count. `where` must
// have at least one pixel set, which of() makes sure of before calling.
cv::Vec3f CastShadow::medianOf(const cv::Mat& lab, const cv::Mat& where) {
    std::array<std::vector<float>, 3> channels;
    for (int y = 0; y < lab.rows; ++y) {
        for (int x = 0; x < lab.cols; ++x) {
            if (where.at<std::uint8_t>(y, x) != 0) {
                const cv::Vec3f p = lab.at<cv::Vec3f>(y, x);
                for (int c = 0; c < 3; ++c) {
                    channels[static_cast<std::size_t>(c)].push_back(p[c]);
                }
            }
        }
    }
    cv::Vec3f median;
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& v = channels[static_cast<std::size_t>(c)];
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        median[c] = v[v.size() / 2];
    }
    return median;
}

// Both limits are inclusive. On ground (60, 2, 3), the colour (54, 5, 7) is 6 darker and 5 away in
// a*b*, so it counts; at L* 56 it would not.
bool CastShadow::darkened(const cv::Vec3f& p, const cv::Vec3f& ground) {
    return p[0] <= ground[0] - kMinStep && std::hypot(p[1] - ground[1], p[2] - ground[2]) <= kMaxChroma;
}

CastShadow::Found CastShadow::of(const cv::Mat& lab, const cv::Rect& box, const cv::Mat& mask) {
    const int out = kReach + kBand;
    const cv::Rect around = cv::Rect(box.x - out, box.y - out, box.width + 2 * out, box.height + 2 * out) &
                            cv::Rect(0, 0, lab.cols, lab.rows);
    cv::Mat object = cv::Mat::zeros(around.size(), CV_8U);
    // `box` must lie inside the picture, or this view would reach outside `object`.
    mask.copyTo(object(cv::Rect(box.tl() - around.tl(), box.size())));
    cv::Mat near;
    cv::Mat far;
    cv::dilate(object, near, disc(kReach));
    cv::dilate(object, far, disc(out));
    const cv::Mat band = far & ~near;
    if (cv::countNonZero(band) == 0) {
        return {};
    }
    const cv::Mat local = lab(around);
    const cv::Vec3f ground = medianOf(local, band);
    cv::Mat dark = cv::Mat::zeros(around.size(), CV_8U);
    for (int y = 0; y < dark.rows; ++y) {
        for (int x = 0; x < dark.cols; ++x) {
            if (near.at<std::uint8_t>(y, x) == 0 || object.at<std::uint8_t>(y, x) != 0) {
                continue;
            }
            dark.at<std::uint8_t>(y, x) = darkened(local.at<cv::Vec3f>(y, x), ground) ? 255 : 0;
        }
    }
    // Only what joins the object: a dark patch apart from it is the ground's own.
    cv::Mat labels;
    // The object is joined in, so that shadow pixels touching it, even by a corner, share its
    // label.
    const int count = cv::connectedComponents(dark | object, labels, 8, CV_32S);
    if (count < 2) {
        return {};
    }
    cv::Point inObject;
    cv::minMaxLoc(object, nullptr, nullptr, nullptr, &inObject);
    const cv::Mat shadow = (labels == labels.at<int>(inObject)) & ~object;
    const int area = cv::countNonZero(shadow);
    // An object of 1000 pixels needs at least 40 of shadow.
    if (area < kMinShare * cv::countNonZero(mask)) {
        return {};
    }
    // `tight` is relative to `around`, hence the shift back to picture pixels.
    const cv::Rect tight = cv::boundingRect(shadow);
    return {tight + around.tl(), shadow(tight).clone()};
}

} // namespace levelmaker::changes
