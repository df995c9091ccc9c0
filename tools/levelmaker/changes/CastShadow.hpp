#pragma once

#include <opencv2/core.hpp>

namespace levelmaker::changes {

// The shadow an object casts on the ground beside it: taken away, an object must take its shadow too,
// or the shadow stays behind as a ghost.
class CastShadow {
public:
    // The shadow reaches at most kReach px from the object; the ground it is told from lies kBand px
    // further out (its median colour). A shadow pixel is kMinStep or more CIELAB L* darker than that ground
    // and within kMaxChroma (a*b* distance) of its colour: the ground, darkened. A shadow of less than
    // kMinShare of the object's area is none.
    static constexpr int kReach = 10;
    static constexpr int kBand = 8;
    static constexpr double kMinStep = 5.0;
    static constexpr double kMaxChroma = 14.0;
    static constexpr double kMinShare = 0.04;

    struct Found {
        cv::Rect box; // picture pixels
        cv::Mat mask; // CV_8U, box-sized, 255 on the shadow; empty when there is none
    };

    // The median colour of `lab` (CIELAB, CV_32FC3) where `where` (CV_8U) is set: the ground's colour,
    // which other objects among it do not move as they move a mean.
    static cv::Vec3f medianOf(const cv::Mat& lab, const cv::Mat& where);
    // Whether CIELAB colour `p` is `ground` darkened: kMinStep darker, within kMaxChroma of its colour.
    static bool darkened(const cv::Vec3f& p, const cv::Vec3f& ground);

    // `lab` is the whole picture in CIELAB (CV_32FC3); `mask` (CV_8U) is the object's, `box`-sized.
    static Found of(const cv::Mat& lab, const cv::Rect& box, const cv::Mat& mask);
};

} // namespace levelmaker::changes
