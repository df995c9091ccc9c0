#include "Segmenter.hpp"
#include "EditMaker.hpp"
#include "LevelMaker.hpp"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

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
