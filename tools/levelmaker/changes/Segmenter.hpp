#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace levelmaker::changes {

// One segment of a picture that could be an object a person would edit.
struct Region {
    cv::Rect box;             // picture pixels
    cv::Mat mask;             // CV_8U, box-sized, 255 on the segment
    int area = 0;             // pixels of the segment
    double contrast = 0;      // CIELAB dE76 between the segment's mean colour and its surroundings'
    double saturation = 0;    // mean HSV saturation of the segment, 0..1
    double lightness = 0;     // mean CIELAB L* of the segment, 0..100
    double ringLightness = 0; // mean CIELAB L* of the ring around it, 0..100
    double chromaApart = 0;   // CIELAB a*b* distance between its mean colour and its surroundings'
    double hueApart = 0;      // degrees between its hue and its surroundings' (180 on grey ground)
    double outline = 0;       // share of the segment's border pixels on a clear colour step (CIELAB)
    double sharpness = 0;     // mean lightness step along its border (Sobel, grey levels per pixel)
    double salience = 0; // mean spectral-residual saliency over the picture's mean: above 1 it stands out
    // Share of the ring around it in its own hue: the paint or material going on past the segment, so
    // the segment is a part of something larger, a lit or shaded patch of it; 0..1.
    double sameHueAround = 0;
    // Much lighter than its ring and pale: light (a glint, sky seen through leaves), not an object.
    bool light = false;
    // Much lighter or darker than its ring and of the ring's hue: a lit streak or a shadow on the surface
    // around it, or one of many alike; turned another hue it looks painted on.
    bool shade = false;
    bool thin = false; // a stripe, a letter, a handle: long and narrow, a part of something larger
    // The shadow it casts on the ground beside it (CastShadow), kept off its mask (a recolour leaves it
    // as it is) and no region of its own: CV_8U, shadowBox-sized, 255 on the shadow; empty for none.
    cv::Rect shadowBox;
    cv::Mat shadow;
};

// Splits a picture into segments: whole objects first (ObjectProposals: selective-search boxes cut out by
// GrabCut), then mean-shift filtering (a joint spatial and colour mode search) followed by flood fills of
// near-equal colour at a fine and a coarse step, and graph-based segmentation at three scales; a segment
// found more than once is kept once, and a piece at the edge of a kept object (its ring running out of
// the object) is left to the whole. Keeps the segments that look like separate objects small enough for
// a touch area once edited: kMinArea..kMaxArea pixels, a box at most kMaxSide on each side and kBorder
// px inside the picture, a fill of at least kMinFill of that box, and a mean colour that stands
// kMinContrast (CIELAB dE) from the ring around it, with an outline (a colour step, not only one of
// lightness) along at least kMinOutline of its border, and a colour that is not the ground's around it
// (kMaxGroundShare).
class Segmenter {
public:
    static constexpr int kMinArea = 120;
    static constexpr int kMaxArea = 16000;
    static constexpr int kMaxSide = 170;
    static constexpr int kBorder = 20;
    static constexpr double kMinFill = 0.2;
    static constexpr double kMinContrast = 9.0;
    static constexpr double kMinOutline = 0.6;
    // A segment whose colour covers more than this share of its wider surroundings is ground seen
    // through a gap, not an object.
    static constexpr double kMaxGroundShare = 0.2;

    // `bgr` is CV_8UC3. Whole objects come first, then the passes' segments, each pass's in the order of
    // its labels.
    static std::vector<Region> segment(const cv::Mat& bgr);
};

} // namespace levelmaker::changes
