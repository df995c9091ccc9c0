#pragma once

#include "DifferenceFinder.hpp"
#include "Edit.hpp"

#include <opencv2/core.hpp>

#include <string>

namespace levelmaker::changes {

// An edit's own measures of how well it is made.
struct EditVerdict {
    // Share of the footprint's border pixels that were smooth in the photo and are an edge now: a cut
    // that shows, or an object recoloured only in part.
    double seam = 0;
    // Texture (mean lightness gradient) inside the filled part over that of the ring around it: well
    // below 1 is a smear, well above 1 streaks dragged into the hole; 1 when nothing was filled.
    double texture = 1;
    // Mean CIELAB distance of the filled pixels from the nearest colour of the ring around them: a
    // smudge of blended grounds shows colours found nowhere around; 0 when nothing was filled.
    double groundSpread = 0;
    // Share of the fill's ring on a strong outline: a fill across another object's outline.
    double outlineShare = 0;
    // Share of the fill next to where outlines meet it that goes on as a step: 1 when the outlines are
    // carried across, near 0 when the fill blurs them off; 1 when no outline meets it.
    double outlineCarried = 1;
    // Mean CIELAB distance of the fill's ring from its mean colour: how much more than one ground it
    // borders.
    double ringSpread = 0;
    // Share of filled pixels off the ground's colour, less the ring's own share: specks of the object.
    double specks = 0;
    // CIELAB distance between the fill's mean colour and the ring's: a fill of another tint than the
    // ground it lies on (a pale patch on the sea) shows as a smudge even when each pixel is near some
    // ring colour.
    double fillDrift = 0;
    // Pixels of the largest line of strong steps the fill draws that no outline of the ring leads into.
    int strayLine = 0;
    // The fill of a mirrored or enlarged object is slivers no deeper than kSliverDepth px: the outline and
    // ground counts are not held to it.
    bool sliver = false;
    std::string fault; // empty when the edit is good enough to show

    bool ok() const { return fault.empty(); }
};

// Judges an edit against the photo: edge energy along the border of what it changed, the texture of
// what it filled against its surroundings and how many grounds those surroundings are, and the size of
// what it changed against the largest touch area.
class EditJudge {
public:
    static constexpr double kMaxSeam = 0.12;
    static constexpr double kMinTexture = 0.45;
    static constexpr double kMaxTexture = 2.2;
    static constexpr double kMaxGroundSpread = 6.0;
    static constexpr double kMaxOutlineShare = 0.12;
    // A fill that carries the outlines it crosses (at least kMinOutlineCarried of them) may cross up to
    // this share of outline in its ring.
    static constexpr double kMinOutlineCarried = 0.6;
    static constexpr double kMaxCarriedOutlineShare = 0.35;
    static constexpr double kMaxRingSpread = 12.0;
    static constexpr double kMaxSpecks = 0.02;
    static constexpr double kMaxFillDrift = 5.0;
    // A fill may draw lines of strong steps the ring leads into (grain, outlines carried on), and on its
    // own no line of more than this many pixels.
    static constexpr int kMaxStrayLine = 70;
    static constexpr double kSliverDepth = 2.5;
    // Below this ring texture a plain fill matches whatever its texture ratio.
    static constexpr double kPlainRing = 3.0;
    // The changed box must fit the largest touch area with the finder's room around it.
    static constexpr int kMaxChangedWidth = DifferenceFinder::kMaxAreaWidth - 2 * DifferenceFinder::kPad;
    static constexpr int kMaxChangedHeight = DifferenceFinder::kMaxAreaHeight - 2 * DifferenceFinder::kPad;

    // `picture` is the photo (CV_8UC3) the edit was made on.
    static EditVerdict judge(const cv::Mat& picture, const Edit& edit);

    // Share of the pixels set in `where` (CV_8U) whose CIELAB colour in `lab` (CV_32FC3) lies more than
    // `threshold` from `mean`; `ifEmpty` when `where` sets none.
    static double strayShare(const cv::Mat& lab, const cv::Mat& where, const cv::Scalar& mean,
                             double threshold, double ifEmpty);
};

} // namespace levelmaker::changes
