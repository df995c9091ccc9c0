/*
 * Holds the pixel steps an edit is built from: cut an area round a segment, draw its mask there,
 * blend new pixels in and wrap the result as an Edit. Masks and pixels stay area-sized; the last
 * step moves the changed box back to picture coordinates.
 */
#include "EditCraft.hpp"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

// Pixels where two pictures differ at all.
cv::Mat differing(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    cv::Mat channels[3];
    cv::split(diff, channels);
    // A difference of one level in a single channel is enough to mark a pixel 255.
    return (channels[0] | channels[1] | channels[2]) > 0;
}

} // namespace

levelcheck::JpegImage EditCraft::jpegImageOf(const cv::Mat& bgr) {
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    // Reading all bytes in one run needs rows without gaps; the newly allocated `rgb` has none,
    // even when `bgr` is a view into a larger picture.
    return levelcheck::JpegImage::fromRgb(rgb.cols, rgb.rows,
                                          std::vector<std::uint8_t>(rgb.data, rgb.data + rgb.total() * 3));
}

cv::Mat EditCraft::ellipse(int radius) {
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * radius + 1, 2 * radius + 1});
}

cv::Mat EditCraft::maskIn(const Region& region, const cv::Rect& area, int grow) {
    cv::Mat m = cv::Mat::zeros(area.size(), CV_8U);
    // `area` must contain the whole region box, or OpenCV rejects the sub-rectangle.
    region.mask.copyTo(m(cv::Rect(region.box.tl() - area.tl(), region.box.size())));
    if (grow > 0) {
        cv::dilate(m, m, ellipse(grow));
    }
    return m;
}

cv::Mat EditCraft::blend(const cv::Mat& base, const cv::Mat& top, const cv::Mat& mask) {
    cv::Mat alpha;
    mask.convertTo(alpha, CV_32F, 1.0 / 255.0);
    // Along a straight edge the blur gives alpha 0.75 just inside the mask and 0.25 just outside,
    // so pixels one step beyond the mask change too.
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

cv::Mat EditCraft::steps(const cv::Mat& bgr) {
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::Mat gx;
    cv::Mat gy;
    cv::Sobel(grey, gx, CV_32F, 1, 0);
    cv::Sobel(grey, gy, CV_32F, 0, 1);
    // The 3 x 3 Sobel weights turn a ramp of 1 grey level per pixel into 8, hence the division.
    return (cv::abs(gx) + cv::abs(gy)) / 8.0;
}

double EditCraft::labDistance(const cv::Scalar& a, const cv::Scalar& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

cv::Rect EditCraft::around(const cv::Rect& box, int pad, const cv::Mat& picture) {
    const cv::Rect grown(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad);
    return grown & cv::Rect(0, 0, picture.cols, picture.rows);
}

Edit EditCraft::finish(EditKind kind, const cv::Rect& area, const cv::Mat& original, cv::Mat pixels,
                       cv::Mat fill) {
    Edit e;
    e.kind = kind;
    e.area = area;
    e.footprint = differing(original, pixels);
    e.pixels = std::move(pixels);
    e.fill = std::move(fill);
    // If nothing differs, the box is empty and `changed` has zero size.
    const cv::Rect box = cv::boundingRect(e.footprint);
    e.changed = box + area.tl();
    return e;
}

} // namespace levelmaker::changes
