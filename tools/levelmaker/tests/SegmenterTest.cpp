#include "Segmenter.hpp"
#include "EditMaker.hpp"
#include "LevelMaker.hpp"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>

using levelmaker::LevelMaker;
using levelmaker::changes::EditKind;
using levelmaker::changes::EditMaker;
using levelmaker::changes::Region;
using levelmaker::changes::Segmenter;

namespace {

// The segment whose box holds `point`, the smallest when several do.
std::optional<Region> segmentAt(const std::vector<Region>& regions, cv::Point point) {
    std::optional<Region> found;
    for (const Region& r : regions) {
        if (r.box.contains(point) && (!found || r.area < found->area)) {
            found = r;
        }
    }
    return found;
}

} // namespace

// Light and shade on a surface are told from objects of their own colour: a glint on water, a lit patch
// and a shadow on orange ground take no new hue (nor, for the glint, any edit), while a green disc on the
// same ground does.
TEST(SegmenterTest, TellsLightAndShadeOnASurfaceFromObjects) {
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(140, 90, 60));
    picture(cv::Rect(295, 0, 295, LevelMaker::kHeight)).setTo(cv::Scalar(40, 120, 200));
    struct Case {
        const char* what;
        cv::Point centre;
        cv::Scalar colour; // BGR
        bool light;
        bool shade;
        bool recolours;
    };
    const Case cases[] = {
        {"glint on water", {150, 200}, {235, 245, 250}, true, false, false},
        {"lit patch of the ground", {380, 150}, {90, 180, 255}, false, true, false},
        {"shadow on the ground", {380, 400}, {20, 60, 110}, false, true, false},
        {"green disc", {500, 270}, {30, 100, 30}, false, false, true},
    };
    for (const Case& c : cases) {
        cv::ellipse(picture, c.centre, {16, 11}, 0, 0, 360, c.colour, cv::FILLED, cv::LINE_AA);
    }
    const std::vector<Region> regions = Segmenter::segment(picture);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    for (const Case& c : cases) {
        const std::optional<Region> r = segmentAt(regions, c.centre);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->light, c.light) << c.what;
        EXPECT_EQ(r->shade, c.shade) << c.what;
        assetgen::Rng rng(3);
        EXPECT_EQ(EditMaker::make(EditKind::Recolour, picture, *r, taken, rng).has_value(), c.recolours)
            << c.what;
        if (c.light) {
            EXPECT_TRUE(EditMaker::kindsFor(*r, rng).empty()) << c.what;
        }
    }
}

namespace {

// Share of the pixels of `shape` (a picture-sized mask) that `r` covers.
double covered(const Region& r, const cv::Mat& shape) {
    cv::Mat mine = cv::Mat::zeros(shape.size(), CV_8U);
    r.mask.copyTo(mine(r.box), r.mask);
    return static_cast<double>(cv::countNonZero(mine & shape)) / cv::countNonZero(shape);
}

// Share of `r` that lies outside `shape`.
double spill(const Region& r, const cv::Mat& shape) {
    cv::Mat mine = cv::Mat::zeros(shape.size(), CV_8U);
    r.mask.copyTo(mine(r.box), r.mask);
    return static_cast<double>(cv::countNonZero(mine & ~shape)) / r.area;
}

} // namespace

// An object whose parts differ in colour is one region, whole: a rocket with its nose cone and fin, a
// figure with its antenna. A piece at the edge of a kept object (the nose cone alone) is not offered
// on its own, while an object standing on a larger one (a beetle on a leaf) is.
TEST(SegmenterTest, KeepsWholeObjectsAndNotTheirParts) {
    const cv::Scalar sand(150, 200, 225);
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, sand);
    cv::Mat grain(picture.size(), CV_8UC3);
    cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(5));
    picture += grain;
    const auto blank = [&] { return cv::Mat(cv::Mat::zeros(picture.size(), CV_8U)); };

    // A rocket: a blue body, a red nose cone on top of it and a red fin at its foot.
    cv::Mat body = blank();
    cv::rectangle(body, cv::Rect(140, 150, 26, 56), 255, cv::FILLED);
    cv::Mat nose = blank();
    const std::vector<cv::Point> cone = {{140, 150}, {166, 150}, {153, 126}};
    cv::fillConvexPoly(nose, cone, 255);
    cv::Mat fin = blank();
    const std::vector<cv::Point> finShape = {{166, 185}, {182, 206}, {166, 206}};
    cv::fillConvexPoly(fin, finShape, 255);
    picture.setTo(cv::Scalar(170, 80, 40), body);
    picture.setTo(cv::Scalar(40, 40, 200), nose);
    picture.setTo(cv::Scalar(40, 40, 200), fin);
    const cv::Mat rocket = body | nose | fin;

    // A figure with a dark antenna and its light tip.
    cv::Mat figure = blank();
    const cv::Point chest(420, 200);
    cv::ellipse(figure, chest, {12, 18}, 0, 0, 360, 255, cv::FILLED);
    cv::line(figure, chest + cv::Point(5, -17), chest + cv::Point(12, -36), 255, 2);
    cv::circle(figure, chest + cv::Point(12, -38), 3, 255, cv::FILLED);
    picture.setTo(cv::Scalar(230, 230, 235), figure);
    cv::line(picture, chest + cv::Point(5, -17), chest + cv::Point(12, -36), cv::Scalar(60, 60, 60), 2);
    cv::circle(picture, chest + cv::Point(12, -38), 3, cv::Scalar(40, 160, 230), cv::FILLED);

    // A dark red beetle on a green leaf.
    cv::Mat leaf = blank();
    cv::ellipse(leaf, {300, 400}, {60, 32}, 20, 0, 360, 255, cv::FILLED);
    cv::Mat beetle = blank();
    cv::circle(beetle, {305, 398}, 10, 255, cv::FILLED);
    picture.setTo(cv::Scalar(50, 150, 60), leaf);
    picture.setTo(cv::Scalar(30, 30, 160), beetle);

    const std::vector<Region> regions = Segmenter::segment(picture);
    struct Case {
        const char* what;
        cv::Mat whole;
        cv::Mat part; // a piece of it that must not be a region alone; empty for none
    };
    const Case cases[] = {
        {"rocket, not its nose cone alone", rocket, nose},
        {"rocket, not its body alone", rocket, body},
        {"figure", figure, {}},
        {"beetle on a leaf", beetle, {}},
    };
    for (const Case& c : cases) {
        const bool found = std::any_of(regions.begin(), regions.end(), [&](const Region& r) {
            return covered(r, c.whole) >= 0.97 && spill(r, c.whole) <= 0.15;
        });
        EXPECT_TRUE(found) << c.what << " is not one region";
        if (!c.part.empty()) {
            const bool alone = std::any_of(regions.begin(), regions.end(), [&](const Region& r) {
                return covered(r, c.part) >= 0.8 && spill(r, c.part) <= 0.15;
            });
            EXPECT_FALSE(alone) << c.what << ": a part of it is a region alone";
        }
    }
}

// An outline is a step in colour, not only in lightness: a red disc on green ground of the same grey
// level stands out and has its outline all round, as a dark disc on light ground has.
TEST(SegmenterTest, FindsOutlinesOfColourAsOfLightness) {
    struct Case {
        const char* what;
        cv::Scalar ground; // BGR
        cv::Scalar disc;
    };
    const Case cases[] = {
        {"red on green of the same grey", {40, 120, 40}, {40, 40, 200}},
        {"blue on olive of the same grey", {40, 100, 100}, {230, 90, 50}},
        {"dark on light", {200, 200, 200}, {60, 60, 60}},
    };
    for (const Case& c : cases) {
        cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, c.ground);
        cv::circle(picture, {295, 275}, 18, c.disc, cv::FILLED, cv::LINE_AA);
        cv::Mat disc = cv::Mat::zeros(picture.size(), CV_8U);
        cv::circle(disc, {295, 275}, 18, 255, cv::FILLED);
        const std::optional<Region> r = segmentAt(Segmenter::segment(picture), {295, 275});
        ASSERT_TRUE(r) << c.what;
        EXPECT_GE(r->outline, 0.9) << c.what;
        EXPECT_GE(covered(*r, disc), 0.95) << c.what;
        EXPECT_LE(spill(*r, disc), 0.15) << c.what;
    }
}

// An object on light ground casts a soft shadow beside it: the shadow is found with the object, so that
// taking the object away takes the shadow too, and is no region of its own.
TEST(SegmenterTest, FindsTheShadowAnObjectCastsWithIt) {
    const cv::Scalar ground(245, 245, 248);
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, ground);
    const cv::Point centre(295, 275);
    cv::Mat shade = cv::Mat::zeros(picture.size(), CV_8U);
    cv::circle(shade, centre + cv::Point(7, 5), 22, 255, cv::FILLED);
    cv::Mat disc = cv::Mat::zeros(picture.size(), CV_8U);
    cv::circle(disc, centre, 22, 255, cv::FILLED);
    shade &= ~disc;
    cv::Mat shadowed = picture.clone();
    shadowed.setTo(cv::Scalar(200, 195, 195), shade);
    cv::GaussianBlur(shadowed, shadowed, {5, 5}, 0);
    shadowed.copyTo(picture, shade);
    cv::circle(picture, centre, 22, cv::Scalar(40, 40, 200), cv::FILLED, cv::LINE_AA);

    const std::vector<Region> regions = Segmenter::segment(picture);
    const std::optional<Region> r = segmentAt(regions, centre);
    ASSERT_TRUE(r);
    EXPECT_GE(covered(*r, disc), 0.95);
    EXPECT_LE(spill(*r, disc), 0.1) << "the object's mask takes its shadow";
    ASSERT_FALSE(r->shadow.empty());
    cv::Mat found = cv::Mat::zeros(picture.size(), CV_8U);
    r->shadow.copyTo(found(r->shadowBox), r->shadow);
    EXPECT_GE(static_cast<double>(cv::countNonZero(found & shade)) / cv::countNonZero(shade), 0.7);
    EXPECT_EQ(cv::countNonZero(found & disc), 0);
    for (const Region& other : regions) {
        EXPECT_LT(covered(other, shade) * cv::countNonZero(shade), 0.6 * other.area)
            << "a region of the shadow at " << other.box;
    }
}
