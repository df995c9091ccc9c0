#include "GroundFill.hpp"

#include "PatchFill.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelmaker::changes {
namespace {

constexpr double kInpaintRadius = 4.0;
// Detail finer than this (Gaussian sigma, px) comes from the copies, coarser shading from the diffusion.
constexpr double kShadeSigma = 3.0;
// Shading of the copies this close to the diffusion's (grey levels, any channel) is taken for a shade
// and corrected; from kShapeShade on, for a shape of their own and kept.
constexpr float kShadeOnly = 14.0f;
constexpr float kShapeShade = 32.0f;
// Gaussian sigma of the fill's fade into the photo, px.
constexpr double kFeather = 1.0;

} // namespace

cv::Mat GroundFill::fill(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole) {
    const cv::Mat smooth = diffused(picture(area), hole);
    const cv::Mat copied = PatchFill::fill(picture, area, hole);
    if (copied.empty()) {
        return smooth;
    }
    // Copied patches bring the texture but each its own shade, which shows as blotches on smooth
    // shading (cloth, skin, sky): where the copies' shading departs only a little from the diffusion's,
    // which runs on smoothly from the rim, the fill takes the diffusion's shading and the copies' detail.
    // Where it departs far, the copies carry a shape (a rope, a plank's edge) that diffusion would smear,
    // and they are kept as they are.
    cv::Mat low;
    cv::Mat lowCopied;
    cv::Mat copiedF;
    smooth.convertTo(low, CV_32FC3);
    copied.convertTo(copiedF, CV_32FC3);
    cv::GaussianBlur(low, low, {0, 0}, kShadeSigma);
    cv::GaussianBlur(copiedF, lowCopied, {0, 0}, kShadeSigma);
    cv::Mat mixedF = copiedF.clone();
    for (int y = 0; y < mixedF.rows; ++y) {
        for (int x = 0; x < mixedF.cols; ++x) {
            const cv::Vec3f d = low.at<cv::Vec3f>(y, x) - lowCopied.at<cv::Vec3f>(y, x);
            const float apart = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
            const float weight = std::clamp((kShapeShade - apart) / (kShapeShade - kShadeOnly), 0.0f, 1.0f);
            mixedF.at<cv::Vec3f>(y, x) += d * weight;
        }
    }
    // The fill fades into the photo over a pixel or two past the hole, so that on smooth ground a shade
    // apart does not draw the hole's outline.
    cv::Mat alpha;
    cv::dilate(hole, alpha, cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3}));
    alpha.convertTo(alpha, CV_32F, 1.0 / 255.0);
    cv::GaussianBlur(alpha, alpha, {0, 0}, kFeather);
    alpha.setTo(1.0f, hole);
    cv::Mat a3;
    cv::merge(std::vector<cv::Mat>{alpha, alpha, alpha}, a3);
    cv::Mat originalF;
    picture(area).convertTo(originalF, CV_32FC3);
    cv::Mat out;
    cv::Mat(originalF + (mixedF - originalF).mul(a3)).convertTo(out, CV_8UC3);
    return out;
}

cv::Mat GroundFill::diffused(const cv::Mat& original, const cv::Mat& hole) {
    cv::Mat out;
    cv::inpaint(original, hole, out, kInpaintRadius, cv::INPAINT_TELEA);
    return out;
}

} // namespace levelmaker::changes
