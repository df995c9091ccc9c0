#include "EditJudge.hpp"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

using levelmaker::changes::Edit;
using levelmaker::changes::EditJudge;
using levelmaker::changes::EditKind;

// A patch filled on lightly grained skin is judged by the lines it draws: a dark stroke of its own in
// the middle of the fill is refused, while an outline that crosses the hole and is carried through it,
// or a fill of plain grain, is not.
TEST(EditJudgeTest, AFillDrawsNoLineTheGroundDoesNotLeadInto) {
    struct Case {
        const char* what;
        bool crossingOutline; // a shaded side's edge across the picture, through the hole
        bool stroke;          // a stroke the fill draws on its own
        bool ok;
    };
    const Case cases[] = {
        {"plain grain", false, false, true},
        {"an edge carried through", true, false, true},
        {"a stroke of its own", false, true, false},
        {"a stroke beside a carried edge", true, true, false},
    };
    const cv::Rect area(190, 190, 90, 90);
    const cv::Point middle(235, 235);
    for (const Case& c : cases) {
        cv::Mat picture(400, 500, CV_8UC3, cv::Scalar(150, 170, 215));
        cv::Mat grain(picture.size(), CV_8UC3);
        cv::theRNG().state = 9;
        cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(4));
        picture += grain;
        if (c.crossingOutline) {
            picture(cv::Rect(0, middle.y + 12, picture.cols, picture.rows - middle.y - 12)) -=
                cv::Scalar::all(45);
        }
        Edit edit;
        edit.kind = EditKind::Remove;
        edit.area = area;
        edit.pixels = picture(area).clone();
        edit.fill = cv::Mat::zeros(area.size(), CV_8U);
        cv::circle(edit.fill, middle - area.tl(), 30, cv::Scalar(255), cv::FILLED);
        if (c.stroke) {
            const cv::Point from = middle - area.tl() + cv::Point(-10, -8);
            edit.pixels(cv::Rect(from, cv::Size(20, 2))) -= cv::Scalar::all(45);
        }
        edit.footprint = edit.fill.clone();
        edit.changed = cv::boundingRect(edit.footprint) + area.tl();
        const auto verdict = EditJudge::judge(picture, edit);
        EXPECT_EQ(verdict.ok(), c.ok)
            << c.what << ": " << verdict.fault << " (line " << verdict.strayLine << " px)";
    }
}
