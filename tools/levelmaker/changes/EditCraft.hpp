#pragma once

#include "Edit.hpp"
#include "JpegImage.hpp"
#include "Segmenter.hpp"

#include <opencv2/core.hpp>

namespace levelmaker::changes {

// The pixel work every kind of edit shares: masks of a segment, soft-edged blending and the finished
// edit's footprint.
class EditCraft {
public:
    // A disc-shaped structuring element of the given radius, px.
    static cv::Mat ellipse(int radius);
    // A CV_8UC3 (BGR) picture as the level checker reads one, to measure an edit as it does.
    static levelcheck::JpegImage jpegImageOf(const cv::Mat& bgr);
    // The segment's mask in `area` (picture pixels) around it, grown by `grow` px for the soft edge a
    // photo gives it; CV_8U, area-sized.
    static cv::Mat maskIn(const Region& region, const cv::Rect& area, int grow);
    // `top` laid over `base` (both CV_8UC3) with the alpha of `mask` (CV_8U) softened by a 3 x 3 blur.
    static cv::Mat blend(const cv::Mat& base, const cv::Mat& top, const cv::Mat& mask);
    // Lightness steps of a CV_8UC3 picture: Sobel |dx| + |dy| in grey levels per pixel, CV_32F.
    static cv::Mat steps(const cv::Mat& bgr);
    // CIELAB dE76 between two colours.
    static double labDistance(const cv::Scalar& a, const cv::Scalar& b);
    // `box` grown by `pad` on every side, clipped to the picture.
    static cv::Rect around(const cv::Rect& box, int pad, const cv::Mat& picture);
    // The edit of `area` whose new pixels are `pixels`: its footprint is wherever they differ from
    // `original`; `fill` marks what was filled from the surroundings (may be empty).
    static Edit finish(EditKind kind, const cv::Rect& area, const cv::Mat& original, cv::Mat pixels,
                       cv::Mat fill);
};

} // namespace levelmaker::changes
