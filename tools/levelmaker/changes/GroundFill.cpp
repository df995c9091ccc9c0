#include "GroundFill.hpp"

#include "PatchFill.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

namespace levelmaker::changes {
namespace {

constexpr double kInpaintRadius = 4.0;
// Detail finer than this (Gaussian sigma, px) comes from the copies, coarser shading from the diffusion.
constexpr double kShadeSigma = 3.0;

} // namespace

cv::Mat GroundFill::fill(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole) {
    const cv::Mat smooth = diffused(picture(area), hole);
    const cv::Mat copied = PatchFill::fill(picture, area, hole);
    if (copied.empty()) {
        return smooth;
    }
    // Copied patches bring the texture but each its own shade, which shows as blotches on smooth
    // shading (cloth, skin, sky): the fill takes its shading from the diffusion, which runs on smoothly
    // from the rim, and its detail from the copies.
    cv::Mat low;
    cv::Mat lowCopied;
    cv::Mat copiedF;
    smooth.convertTo(low, CV_32FC3);
    copied.convertTo(copiedF, CV_32FC3);
    cv::GaussianBlur(low, low, {0, 0}, kShadeSigma);
    cv::GaussianBlur(copiedF, lowCopied, {0, 0}, kShadeSigma);
    cv::Mat mixed;
    cv::Mat(low + copiedF - lowCopied).convertTo(mixed, CV_8UC3);
    cv::Mat out = picture(area).clone();
    mixed.copyTo(out, hole);
    return out;
}

cv::Mat GroundFill::diffused(const cv::Mat& original, const cv::Mat& hole) {
    cv::Mat out;
    cv::inpaint(original, hole, out, kInpaintRadius, cv::INPAINT_TELEA);
    return out;
}

} // namespace levelmaker::changes
