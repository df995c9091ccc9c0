#include "ObjectProposals.hpp"

#include "CastShadow.hpp"

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/segmentation.hpp>

#include <algorithm>
#include <tuple>

namespace levelmaker::changes {
namespace {

// GrabCut's rounds of colour modelling and cutting; more change little on boxes of this size.
constexpr int kCutRounds = 3;
// The seed of GrabCut's colour clustering, reset before every box so a box's cut does not depend on
// what ran before in the thread.
constexpr std::uint64_t kSeed = 0x5eed;
// A hole of the cut smaller than this share of the object (or kMinHole px) is a pinhole.
constexpr double kPinhole = 0.05;
constexpr int kMinHole = 12;
// Selective search runs on the picture scaled by this: it takes four times as long at full size and
// finds the same objects of this size. Larger objects are cut out on it too.
constexpr double kSearchScale = 0.5;
// A cut that runs along the box's side over ground of the object's colour beyond it cut the object
// short: a piece of something larger (a fin of a fish bigger than the box), not a whole object. The
// object's pixels on the box's sides whose colour runs on kBeyond px outside (within kSameColour, CIELAB
// dE) may be at most kOpenSide of its outline.
constexpr int kBeyond = 2;
constexpr double kSameColour = 12.0;
constexpr double kOpenSide = 0.08;
// A pixel this far (CIELAB dE) from the mean colour of every side of the ground around the box is not
// ground.
constexpr double kUnlikeGround = 25.0;
constexpr int kGroundFrame = 3;
// An object whose pixels are this share or more of its own colour, not the ground darkened, has its
// shadow taken off.
constexpr double kOwnColour = 0.5;

// How far a box's mean colour lies from the mean colour of the frame around it (CIELAB dE, from
// summed-area tables): an object's box stands out from its surroundings, a box of ground does not.
double standOut(const cv::Mat& labSums, const cv::Rect& box, int margin) {
    const cv::Rect frame =
        cv::Rect(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin) &
        cv::Rect(0, 0, labSums.cols - 1, labSums.rows - 1);
    const auto sum = [&](const cv::Rect& r) {
        return labSums.at<cv::Vec3d>(r.y + r.height, r.x + r.width) -
               labSums.at<cv::Vec3d>(r.y, r.x + r.width) - labSums.at<cv::Vec3d>(r.y + r.height, r.x) +
               labSums.at<cv::Vec3d>(r.y, r.x);
    };
    const cv::Vec3d inside = sum(box);
    const cv::Vec3d around = sum(frame) - inside;
    const double aroundCount = frame.area() - box.area();
    if (aroundCount <= 0) {
        return 0.0;
    }
    return cv::norm(inside / box.area() - around / aroundCount);
}

double overlap(const cv::Rect& a, const cv::Rect& b) {
    const double common = (a & b).area();
    return common / (a.area() + b.area() - common);
}

int marginOf(const cv::Rect& box) {
    return std::max(ObjectProposals::kMinMargin,
                    static_cast<int>(ObjectProposals::kMargin * std::max(box.width, box.height)));
}

} // namespace

namespace {

// Whether the cut `object` (roi-sized) runs on past `box` (in roi pixels) into ground of its own colour.
bool cutShort(const cv::Mat& labRoi, const cv::Mat& object, const cv::Rect& box) {
    int open = 0;
    // `in` on the box's side, `inward` one pixel towards its middle: the cut may stop a pixel or two short
    // of the side, where GrabCut's smoothing meets the ground it was told of.
    const auto look = [&](cv::Point in, cv::Point inward) {
        const cv::Point out = in - kBeyond * inward;
        if (out.x < 0 || out.y < 0 || out.x >= object.cols || out.y >= object.rows) {
            return;
        }
        bool reached = false;
        for (int i = 0; i <= kBeyond; ++i) {
            reached = reached || object.at<std::uint8_t>(in + i * inward) != 0;
        }
        if (reached) {
            const cv::Vec3f d = labRoi.at<cv::Vec3f>(in + inward) - labRoi.at<cv::Vec3f>(out);
            open += std::sqrt(d.dot(d)) < kSameColour ? 1 : 0;
        }
    };
    const int right = box.x + box.width - 1;
    const int bottom = box.y + box.height - 1;
    for (int x = box.x; x <= right; ++x) {
        look({x, box.y}, {0, 1});
        look({x, bottom}, {0, -1});
    }
    for (int y = box.y; y <= bottom; ++y) {
        look({box.x, y}, {1, 0});
        look({right, y}, {-1, 0});
    }
    std::vector<std::vector<cv::Point>> outline;
    cv::findContours(object.clone(), outline, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    std::size_t length = 0;
    for (const auto& c : outline) {
        length += c.size();
    }
    return open > kOpenSide * static_cast<double>(length);
}

// `object` with the thin parts GrabCut's smoothing cuts off it or the search's box left out (an
// antenna, a stalk, a handle): the pixels of the window unlike every side of its outer frame
// (kGroundFrame px, the ground around the object) by kUnlikeGround, joined to the object.
cv::Mat withThinParts(const cv::Mat& labRoi, const cv::Mat& object) {
    std::vector<cv::Vec3f> sides;
    const int w = labRoi.cols;
    const int h = labRoi.rows;
    const cv::Rect strips[] = {{0, 0, w, kGroundFrame},
                               {0, h - kGroundFrame, w, kGroundFrame},
                               {0, 0, kGroundFrame, h},
                               {w - kGroundFrame, 0, kGroundFrame, h}};
    for (const cv::Rect& strip : strips) {
        const cv::Scalar m = cv::mean(labRoi(strip & cv::Rect(0, 0, w, h)));
        sides.emplace_back(static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2]));
    }
    cv::Mat joined = object.clone();
    for (int y = kGroundFrame; y < h - kGroundFrame; ++y) {
        for (int x = kGroundFrame; x < w - kGroundFrame; ++x) {
            const cv::Vec3f p = labRoi.at<cv::Vec3f>(y, x);
            const bool unlike = std::all_of(sides.begin(), sides.end(), [&](const cv::Vec3f& s) {
                const cv::Vec3f d = p - s;
                return d.dot(d) > kUnlikeGround * kUnlikeGround;
            });
            if (unlike) {
                joined.at<std::uint8_t>(y, x) = 255;
            }
        }
    }
    cv::Mat components;
    cv::connectedComponents(joined, components, 8, CV_32S);
    cv::Point inObject;
    cv::minMaxLoc(object, nullptr, nullptr, nullptr, &inObject);
    return components == components.at<int>(inObject);
}

// `object` without the shadow it casts, which GrabCut takes for a part of it as it is not the ground's
// colour: its pixels that are the ground darkened (CastShadow). Kept whole when those are most of it:
// a grey object on white ground is no shadow. The biggest piece of what is left.
cv::Mat withoutShadow(const cv::Mat& labRoi, const cv::Mat& object) {
    cv::Mat frame(labRoi.size(), CV_8U, cv::Scalar(255));
    frame(
        cv::Rect(kGroundFrame, kGroundFrame, labRoi.cols - 2 * kGroundFrame, labRoi.rows - 2 * kGroundFrame))
        .setTo(0);
    const cv::Vec3f ground = CastShadow::medianOf(labRoi, frame);
    cv::Mat shade = cv::Mat::zeros(object.size(), CV_8U);
    for (int y = 0; y < object.rows; ++y) {
        for (int x = 0; x < object.cols; ++x) {
            if (object.at<std::uint8_t>(y, x) != 0 &&
                CastShadow::darkened(labRoi.at<cv::Vec3f>(y, x), ground)) {
                shade.at<std::uint8_t>(y, x) = 255;
            }
        }
    }
    const cv::Mat rest = object & ~shade;
    if (cv::countNonZero(rest) < kOwnColour * cv::countNonZero(object)) {
        return object;
    }
    cv::Mat components;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(rest, components, stats, centroids, 8, CV_32S);
    int biggest = 1;
    for (int i = 2; i < count; ++i) {
        if (stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(biggest, cv::CC_STAT_AREA)) {
            biggest = i;
        }
    }
    return components == biggest;
}

// Fills the pinholes of `object`: the ground's small pieces inside it, which are noise of the colour
// model, not ground seen through the object.
void fillPinholes(cv::Mat& object) {
    const int area = cv::countNonZero(object);
    cv::Mat holes;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(~object, holes, stats, centroids, 4, CV_32S);
    const int pinhole = std::max(kMinHole, static_cast<int>(kPinhole * area));
    for (int i = 1; i < count; ++i) {
        const int x = stats.at<int>(i, cv::CC_STAT_LEFT);
        const int y = stats.at<int>(i, cv::CC_STAT_TOP);
        const int w = stats.at<int>(i, cv::CC_STAT_WIDTH);
        const int h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        const bool inside = x > 0 && y > 0 && x + w < object.cols && y + h < object.rows;
        if (inside && stats.at<int>(i, cv::CC_STAT_AREA) < pinhole) {
            object.setTo(255, holes == i);
        }
    }
}

struct Ranked {
    cv::Rect box;
    double standOut;
};

// The first `count` boxes, those that stand out most first, each apart from those taken before it
// (near-repeats, kSameBox of their union, are dropped).
std::vector<cv::Rect> firstApart(std::vector<Ranked> ranked, std::size_t count) {
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.standOut != b.standOut) {
            return a.standOut > b.standOut;
        }
        return std::tie(a.box.y, a.box.x, a.box.height, a.box.width) <
               std::tie(b.box.y, b.box.x, b.box.height, b.box.width);
    });
    std::vector<cv::Rect> boxes;
    for (const Ranked& r : ranked) {
        if (boxes.size() == count) {
            break;
        }
        if (std::none_of(boxes.begin(), boxes.end(),
                         [&](const cv::Rect& b) { return overlap(b, r.box) > ObjectProposals::kSameBox; })) {
            boxes.push_back(r.box);
        }
    }
    return boxes;
}

} // namespace

Proposal ObjectProposals::cutOut(const cv::Mat& bgr, const cv::Rect& box) {
    const int margin = marginOf(box);
    const cv::Rect roi =
        cv::Rect(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin) &
        cv::Rect(0, 0, bgr.cols, bgr.rows);
    cv::Mat labels;
    cv::Mat background;
    cv::Mat foreground;
    cv::theRNG() = cv::RNG(kSeed);
    cv::grabCut(bgr(roi), labels, box - roi.tl(), background, foreground, kCutRounds, cv::GC_INIT_WITH_RECT);
    const cv::Mat cut = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);

    cv::Mat components;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(cut, components, stats, centroids, 8, CV_32S);
    int biggest = 0;
    for (int i = 1; i < count; ++i) {
        if (biggest == 0 || stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(biggest, cv::CC_STAT_AREA)) {
            biggest = i;
        }
    }
    Proposal p;
    if (biggest == 0) {
        return p;
    }
    cv::Mat labRoi;
    bgr(roi).convertTo(labRoi, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(labRoi, labRoi, cv::COLOR_BGR2Lab);
    cv::Mat object = withoutShadow(labRoi, withThinParts(labRoi, components == biggest));
    if (cv::countNonZero(object) == 0) {
        return p;
    }
    fillPinholes(object);
    if (cutShort(labRoi, object, box - roi.tl())) {
        return p;
    }
    const cv::Rect tight = cv::boundingRect(object);
    p.box = tight + roi.tl();
    p.mask = object(tight).clone();
    p.area = cv::countNonZero(p.mask);
    return p;
}

ObjectProposals::Found ObjectProposals::propose(const cv::Mat& bgr, int maxSide, int border) {
    cv::Mat small;
    cv::resize(bgr, small, {}, kSearchScale, kSearchScale, cv::INTER_AREA);
    const cv::Ptr<cv::ximgproc::segmentation::SelectiveSearchSegmentation> search =
        cv::ximgproc::segmentation::createSelectiveSearchSegmentation();
    search->setBaseImage(small);
    search->switchToSelectiveSearchFast();
    std::vector<cv::Rect> found;
    search->process(found);

    // The search's own order of its boxes is random; the set of boxes is not. The boxes that stand out
    // most from their surroundings are cut out first, in an order of their own.
    cv::Mat lab;
    cv::Mat asFloat;
    bgr.convertTo(asFloat, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(asFloat, lab, cv::COLOR_BGR2Lab);
    cv::Mat labSums;
    cv::integral(lab, labSums, CV_64F);
    const cv::Rect inside(border, border, bgr.cols - 2 * border, bgr.rows - 2 * border);
    const int largest = static_cast<int>(kLargerShare * std::min(bgr.cols, bgr.rows));
    std::vector<Ranked> objects;
    std::vector<Ranked> larger;
    for (const cv::Rect& r : found) {
        const cv::Rect box(static_cast<int>(r.x / kSearchScale), static_cast<int>(r.y / kSearchScale),
                           static_cast<int>(r.width / kSearchScale),
                           static_cast<int>(r.height / kSearchScale));
        const int side = std::max(box.width, box.height);
        if (std::min(box.width, box.height) < kMinSide || side > largest) {
            continue;
        }
        const Ranked ranked{box, standOut(labSums, box, marginOf(box))};
        if (side > maxSide) {
            larger.push_back(ranked);
        } else if ((box & inside) == box) {
            objects.push_back(ranked);
        }
    }
    Found out;
    for (const cv::Rect& box : firstApart(objects, kMaxBoxes)) {
        Proposal p = cutOut(bgr, box);
        if (p.area > 0) {
            out.objects.push_back(std::move(p));
        }
    }
    // Larger objects only tell which of the others are their parts: cut out on the halved picture.
    for (const cv::Rect& box : firstApart(larger, kMaxLarger)) {
        const cv::Rect halved(box.x / 2, box.y / 2, box.width / 2, box.height / 2);
        Proposal p = cutOut(small, halved);
        if (p.area > 0) {
            p.box = cv::Rect(p.box.x * 2, p.box.y * 2, p.box.width * 2, p.box.height * 2);
            cv::resize(p.mask, p.mask, p.box.size(), 0, 0, cv::INTER_NEAREST);
            p.area = cv::countNonZero(p.mask);
            out.larger.push_back(std::move(p));
        }
    }
    return out;
}

} // namespace levelmaker::changes
