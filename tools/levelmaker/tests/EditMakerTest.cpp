#include "EditMaker.hpp"
#include "DifferenceMeasure.hpp"
#include "EditCraft.hpp"
#include "EditJudge.hpp"
#include "JpegImage.hpp"
#include "LevelMaker.hpp"
#include "Segmenter.hpp"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

using levelmaker::LevelMaker;
using levelmaker::changes::EditCraft;
using levelmaker::changes::EditJudge;
using levelmaker::changes::EditKind;
using levelmaker::changes::EditMaker;
using levelmaker::changes::editName;
using levelmaker::changes::Region;
using levelmaker::changes::Segmenter;

namespace {

// The largest of `regions` whose box holds `point`: the whole object there rather than a part of it;
// null when none does.
const Region* largestAt(const std::vector<Region>& regions, cv::Point point) {
    const Region* found = nullptr;
    for (const Region& r : regions) {
        if (r.box.contains(point) && (found == nullptr || r.area > found->area)) {
            found = &r;
        }
    }
    return found;
}

} // namespace

// A copy of a dark red disc on grainy sand lands beside it as the same dark red disc, on no other
// segment, judged well made, and changes nothing where the original lies.
TEST(EditMakerTest, ADuplicateIsTheObjectAgainBesideIt) {
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(120, 170, 200));
    cv::Mat grain(picture.size(), CV_8UC3);
    cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(6));
    picture += grain;
    const cv::Scalar red(30, 30, 150);
    const cv::Point centre(295, 275);
    cv::circle(picture, centre, 13, red, cv::FILLED, cv::LINE_AA);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* disc = largestAt(regions, centre);
    ASSERT_NE(disc, nullptr);
    cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    disc->mask.copyTo(taken(disc->box), disc->mask);
    assetgen::Rng rng(4);
    const auto edit = EditMaker::make(EditKind::Duplicate, picture, *disc, taken, rng);
    ASSERT_TRUE(edit.has_value());
    EXPECT_TRUE(EditJudge::judge(picture, *edit).ok()) << EditJudge::judge(picture, *edit).fault;
    EXPECT_EQ((edit->changed & disc->box).area(), 0);
    cv::Mat edited = picture.clone();
    edit->applyTo(edited);
    // The copy's middle has the disc's colour.
    const cv::Point copied = edit->centre();
    const cv::Scalar middle = cv::mean(edited(cv::Rect(copied.x - 4, copied.y - 4, 9, 9)));
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(middle[c], red[c] + 2.5, 10.0) << "channel " << c;
    }
    cv::Mat diff;
    cv::absdiff(picture(disc->box), edited(disc->box), diff);
    EXPECT_EQ(cv::countNonZero(diff.reshape(1)), 0);
}

// Taking a figure away takes the thin antenna it carries with it: nothing of it is left on the ground.
TEST(EditMakerTest, RemovingAnObjectLeavesNoneOfItsThinParts) {
    const cv::Scalar ground(90, 190, 220);
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, ground);
    const cv::Point body(300, 300);
    cv::ellipse(picture, body, {9, 14}, 0, 0, 360, cv::Scalar(200, 120, 230), cv::FILLED, cv::LINE_AA);
    cv::line(picture, body + cv::Point(4, -13), body + cv::Point(9, -30), cv::Scalar(120, 80, 60), 1,
             cv::LINE_AA);
    cv::circle(picture, body + cv::Point(9, -31), 2, cv::Scalar(200, 120, 60), cv::FILLED, cv::LINE_AA);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* figure = largestAt(regions, body);
    ASSERT_NE(figure, nullptr);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    assetgen::Rng rng(2);
    const auto edit = EditMaker::make(EditKind::Remove, picture, *figure, taken, rng);
    ASSERT_TRUE(edit.has_value());
    cv::Mat edited = picture.clone();
    edit->applyTo(edited);
    cv::Mat diff;
    cv::absdiff(edited(cv::Rect(body.x - 25, body.y - 45, 50, 70)), ground, diff);
    cv::Mat sum;
    cv::transform(diff, sum, cv::Matx13f(1, 1, 1));
    EXPECT_EQ(cv::countNonZero(sum > 30), 0);
}

// A fin on the side of a larger body is a piece of that body: mirrored or resized alone it leaves the
// body lopsided, whether the fin is of the body's hue or another. The same fin standing free is
// mirrored or resized.
TEST(EditMakerTest, OnlyAFreeStandingObjectIsMirroredOrResized) {
    struct Case {
        const char* what;
        bool body;
        cv::Scalar fin;
        bool resizable;
    };
    const Case cases[] = {
        {"fin of the body's hue", true, cv::Scalar(40, 30, 150), false},
        {"green fin on a red body", true, cv::Scalar(40, 160, 40), false},
        {"the fin alone", false, cv::Scalar(40, 30, 150), true},
    };
    for (const Case& c : cases) {
        const cv::Scalar sky(230, 200, 150);
        cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, sky);
        if (c.body) {
            // Too large to be an object of its own: only the fin is.
            cv::rectangle(picture, cv::Rect(300, 150, 70, 260), cv::Scalar(60, 40, 210), cv::FILLED);
        }
        const std::vector<cv::Point> fin = {{300, 340}, {300, 410}, {262, 410}, {262, 385}};
        cv::fillConvexPoly(picture, fin, c.fin, cv::LINE_AA);
        const cv::Point inFin(290, 385);
        const std::vector<Region> regions = Segmenter::segment(picture);
        const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
        int fins = 0;
        int resized = 0;
        for (const Region& r : regions) {
            if (!r.box.contains(inFin) || r.mask.at<std::uint8_t>(inFin - r.box.tl()) == 0) {
                continue;
            }
            ++fins;
            assetgen::Rng rng(3);
            for (EditKind kind : EditMaker::kindsFor(r, rng)) {
                if (kind != EditKind::Mirror && kind != EditKind::Shrink && kind != EditKind::Enlarge) {
                    continue;
                }
                resized += EditMaker::make(kind, picture, r, taken, rng).has_value() ? 1 : 0;
            }
        }
        // A fin on the body may be left to the body as a part of it; the free one is an object.
        if (c.resizable) {
            ASSERT_GT(fins, 0) << c.what;
        }
        EXPECT_EQ(resized > 0, c.resizable) << c.what << ": " << resized << " edits";
    }
}

// Taking an object off grainy ground fills its place with grain like the ground's, not a smooth patch,
// by the judge's own texture measure; and the same picture gives the same fill.
TEST(EditMakerTest, ARemovedObjectsPlaceKeepsTheGroundsGrain) {
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(90, 140, 170));
    cv::Mat grain(picture.size(), CV_8UC3);
    cv::theRNG().state = 11;
    cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(13));
    picture += grain;
    const cv::Point centre(295, 275);
    cv::circle(picture, centre, 16, cv::Scalar(40, 40, 200), cv::FILLED, cv::LINE_AA);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* disc = largestAt(regions, centre);
    ASSERT_NE(disc, nullptr);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    assetgen::Rng rng(5);
    const auto edit = EditMaker::make(EditKind::Remove, picture, *disc, taken, rng);
    ASSERT_TRUE(edit.has_value());
    const auto verdict = EditJudge::judge(picture, *edit);
    EXPECT_TRUE(verdict.ok()) << verdict.fault;
    EXPECT_GT(verdict.texture, 0.7);
    EXPECT_LT(verdict.texture, 1.4);
    // Nothing of the red disc is left.
    cv::Mat edited = picture.clone();
    edit->applyTo(edited);
    const cv::Scalar middle = cv::mean(edited(cv::Rect(centre.x - 8, centre.y - 8, 17, 17)));
    EXPECT_LT(middle[2] - middle[0], 110);

    assetgen::Rng again(5);
    const auto second = EditMaker::make(EditKind::Remove, picture, *disc, taken, again);
    ASSERT_TRUE(second.has_value());
    cv::Mat diff;
    cv::absdiff(edit->pixels, second->pixels, diff);
    EXPECT_EQ(cv::countNonZero(diff.reshape(1)), 0);
}

// A free-standing figure on plain, lightly grained ground, reshaped: enlarged it covers more of the picture,
// shrunk less, mirrored and moved as much; moved it stands beside its old place on the same row.
TEST(EditMakerTest, AReshapedObjectHasTheSizeAndPlaceItsEditSays) {
    struct Case {
        EditKind kind;
        double minShare; // of the figure's pixels after the edit
        double maxShare;
    };
    const Case cases[] = {
        {EditKind::Enlarge, 1.3, 2.0},
        {EditKind::Shrink, 0.3, 0.7},
        {EditKind::Mirror, 0.85, 1.15},
        {EditKind::Move, 0.85, 1.15},
    };
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(200, 215, 225));
    cv::Mat grain(picture.size(), CV_8UC3);
    cv::theRNG().state = 3;
    cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(6));
    picture += grain;
    const std::vector<cv::Point> figure = {{280, 250}, {300, 250}, {318, 300}, {270, 300}};
    const cv::Scalar red(40, 40, 200);
    cv::fillConvexPoly(picture, figure, red, cv::LINE_AA);
    const cv::Point inside(295, 285);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* found = largestAt(regions, inside);
    ASSERT_NE(found, nullptr);
    cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    found->mask.copyTo(taken(found->box), found->mask);
    auto redPixels = [&](const cv::Mat& p) {
        cv::Mat m;
        cv::inRange(p, cv::Scalar(0, 0, 150), cv::Scalar(90, 90, 255), m);
        return m;
    };
    const cv::Mat before = redPixels(picture);
    const double figurePixels = cv::countNonZero(before);
    for (const Case& c : cases) {
        assetgen::Rng rng(8);
        const auto edit = EditMaker::make(c.kind, picture, *found, taken, rng);
        ASSERT_TRUE(edit.has_value()) << editName(c.kind);
        const auto verdict = EditJudge::judge(picture, *edit);
        EXPECT_TRUE(verdict.ok()) << editName(c.kind) << ": " << verdict.fault << " (seam " << verdict.seam
                                  << ")";
        cv::Mat edited = picture.clone();
        edit->applyTo(edited);
        const cv::Mat after = redPixels(edited);
        const double share = cv::countNonZero(after) / figurePixels;
        EXPECT_GE(share, c.minShare) << editName(c.kind);
        EXPECT_LE(share, c.maxShare) << editName(c.kind);
        if (c.kind == EditKind::Move) {
            const cv::Rect was = cv::boundingRect(before);
            const cv::Rect is = cv::boundingRect(after);
            EXPECT_EQ(is.y, was.y);
            EXPECT_GE(std::abs(is.x - was.x), was.width / 2);
        }
    }
}

// A recoloured sweet on a green cloth turns colour all over while the cloth along its edge keeps its own:
// no ring of turned cloth shows round it.
TEST(EditMakerTest, ARecolouredObjectLeavesTheGroundAlongItsEdge) {
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(60, 150, 70));
    const cv::Point centre(295, 275);
    const int radius = 18;
    cv::circle(picture, centre, radius, cv::Scalar(30, 120, 235), cv::FILLED, cv::LINE_AA);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* sweet = largestAt(regions, centre);
    ASSERT_NE(sweet, nullptr);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    assetgen::Rng rng(6);
    const auto edit = EditMaker::make(EditKind::Recolour, picture, *sweet, taken, rng);
    ASSERT_TRUE(edit.has_value());
    EXPECT_TRUE(EditJudge::judge(picture, *edit).ok()) << EditJudge::judge(picture, *edit).fault;
    cv::Mat edited = picture.clone();
    edit->applyTo(edited);
    cv::Mat diff;
    cv::absdiff(picture, edited, diff);
    diff.convertTo(diff, CV_32FC3);
    cv::Mat most;
    cv::transform(diff, most, cv::Matx13f(1, 1, 1));
    // Its middle changed plainly ...
    EXPECT_GT(cv::mean(most(cv::Rect(centre.x - 6, centre.y - 6, 13, 13)))[0], 90.0);
    // ... and the cloth from 1.5 px beyond its edge not at all.
    double worst = 0;
    for (int y = centre.y - radius - 4; y <= centre.y + radius + 4; ++y) {
        for (int x = centre.x - radius - 4; x <= centre.x + radius + 4; ++x) {
            if (std::hypot(x - centre.x, y - centre.y) >= radius + 1.5) {
                worst = std::max(worst, static_cast<double>(most.at<float>(y, x)));
            }
        }
    }
    EXPECT_LE(worst, 6.0);
}

// A ball taken off a table goes with the soft shadow it casts: no darker patch is left where it stood.
TEST(EditMakerTest, ARemovedObjectTakesItsShadowWithIt) {
    const cv::Scalar table(170, 200, 220);
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, table);
    const cv::Point centre(295, 270);
    cv::Mat shade = cv::Mat::zeros(picture.size(), CV_32F);
    cv::ellipse(shade, centre + cv::Point(10, 16), {22, 9}, 0, 0, 360, 0.22, cv::FILLED);
    cv::GaussianBlur(shade, shade, {0, 0}, 2.5);
    cv::Mat lit;
    cv::merge(std::vector<cv::Mat>{1.0f - shade, 1.0f - shade, 1.0f - shade}, lit);
    cv::Mat asFloat;
    picture.convertTo(asFloat, CV_32FC3);
    cv::Mat(asFloat.mul(lit)).convertTo(picture, CV_8UC3);
    cv::circle(picture, centre, 15, cv::Scalar(200, 90, 40), cv::FILLED, cv::LINE_AA);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* ball = largestAt(regions, centre);
    ASSERT_NE(ball, nullptr);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    assetgen::Rng rng(9);
    const auto edit = EditMaker::make(EditKind::Remove, picture, *ball, taken, rng);
    ASSERT_TRUE(edit.has_value());
    EXPECT_TRUE(EditJudge::judge(picture, *edit).ok()) << EditJudge::judge(picture, *edit).fault;
    cv::Mat edited = picture.clone();
    edit->applyTo(edited);
    cv::Mat diff;
    cv::absdiff(edited(cv::Rect(centre.x - 40, centre.y - 30, 80, 70)), table, diff);
    cv::Mat sum;
    cv::transform(diff, sum, cv::Matx13f(1, 1, 1));
    EXPECT_EQ(cv::countNonZero(sum > 24), 0);
}

// A ball is its own mirror image: mirrored, only its highlight would jump sides, so it is not mirrored.
TEST(EditMakerTest, AnObjectThatIsItsOwnMirrorImageIsNotMirrored) {
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar(200, 215, 225));
    cv::Mat grain(picture.size(), CV_8UC3);
    cv::theRNG().state = 4;
    cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(6));
    picture += grain;
    const cv::Point centre(295, 275);
    cv::circle(picture, centre, 20, cv::Scalar(40, 40, 200), cv::FILLED, cv::LINE_AA);
    cv::circle(picture, centre + cv::Point(-8, -8), 4, cv::Scalar(200, 200, 250), cv::FILLED, cv::LINE_AA);
    const std::vector<Region> regions = Segmenter::segment(picture);
    const Region* ball = largestAt(regions, centre);
    ASSERT_NE(ball, nullptr);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    assetgen::Rng rng(2);
    EXPECT_FALSE(EditMaker::make(EditKind::Mirror, picture, *ball, taken, rng).has_value());
    EXPECT_TRUE(EditMaker::make(EditKind::Shrink, picture, *ball, taken, rng).has_value());
}

// A dark object of a strong colour of its own (a red bottle, a navy cup on a pale table) takes a new
// colour like a light one; a shadow as dark, of the table's own tint, has no colour to change, nor has a
// dim, dull patch, which is mostly the ground seen through a gap.
TEST(EditMakerTest, ADarkObjectOfItsOwnColourIsRecolouredButAShadowIsNot) {
    struct Case {
        const char* name;
        cv::Scalar colour;
        bool recoloured;
    };
    const cv::Scalar table(170, 200, 215);
    for (const Case& c :
         {Case{"dark red bottle", cv::Scalar(10, 10, 120), true},
          Case{"navy cup", cv::Scalar(80, 25, 15), true}, Case{"shadow on the table", table * 0.3, false},
          Case{"dim teal gap", cv::Scalar(70, 60, 0), false}}) {
        SCOPED_TRACE(c.name);
        cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, table);
        const cv::Point centre(295, 275);
        cv::ellipse(picture, centre, {14, 24}, 0, 0, 360, c.colour, cv::FILLED, cv::LINE_AA);
        const std::vector<Region> regions = Segmenter::segment(picture);
        const Region* object = largestAt(regions, centre);
        ASSERT_NE(object, nullptr);
        const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
        assetgen::Rng rng(3);
        const auto edit = EditMaker::make(EditKind::Recolour, picture, *object, taken, rng);
        ASSERT_EQ(edit.has_value(), c.recoloured);
        if (!edit) {
            continue;
        }
        EXPECT_TRUE(EditJudge::judge(picture, *edit).ok()) << EditJudge::judge(picture, *edit).fault;
        cv::Mat edited = picture.clone();
        edit->applyTo(edited);
        cv::Mat before;
        cv::Mat after;
        cv::cvtColor(picture(cv::Rect(centre.x - 5, centre.y - 8, 11, 17)), before, cv::COLOR_BGR2Lab);
        cv::cvtColor(edited(cv::Rect(centre.x - 5, centre.y - 8, 11, 17)), after, cv::COLOR_BGR2Lab);
        const cv::Scalar b = cv::mean(before);
        const cv::Scalar a = cv::mean(after);
        // Its middle turned plainly in a*b* (8-bit Lab: one unit of L* or a*b* is about one step).
        EXPECT_GT(std::hypot(a[1] - b[1], a[2] - b[2]), 25.0);
    }
}

// A gap in a board shows the ground behind it, whether dark (in the board's shade) or as green as the
// grass round the board: it has no shape of its own to move, mirror, resize, copy or recolour. A red
// block lying on the same board is an object.
TEST(EditMakerTest, AnOpeningIsNeverGivenAShapeOrColourOfItsOwn) {
    struct Case {
        const char* what;
        cv::Scalar ground;
        cv::Scalar inside;
        bool opening;
    };
    const Case cases[] = {
        {"a gap onto dark cloth", cv::Scalar(80, 50, 50), cv::Scalar(80, 50, 50), true},
        {"a gap onto the grass", cv::Scalar(60, 160, 70), cv::Scalar(60, 160, 70), true},
        {"a red block on the board", cv::Scalar(60, 160, 70), cv::Scalar(40, 40, 200), false},
    };
    // Square segments: mirrored they would not change, so the edits that may be made are copies, moves
    // and resizings.
    for (const Case& c : cases) {
        cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, c.ground);
        cv::Mat grain(picture.size(), CV_8UC3);
        cv::theRNG().state = 3;
        cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(5));
        cv::rectangle(picture, cv::Rect(240, 220, 110, 110), cv::Scalar(150, 190, 220), cv::FILLED);
        const cv::Point centre(295, 275);
        cv::rectangle(picture, cv::Rect(centre.x - 18, centre.y - 18, 36, 36), c.inside, cv::FILLED);
        picture += grain;
        // The segment as found, whether or not the segmenter keeps a gap as a candidate.
        Region gap;
        gap.box = cv::Rect(centre.x - 18, centre.y - 18, 36, 36);
        gap.mask = cv::Mat(gap.box.size(), CV_8U, cv::Scalar(255));
        gap.area = gap.box.area();
        cv::Mat hsv;
        cv::cvtColor(picture(gap.box), hsv, cv::COLOR_BGR2HSV);
        gap.saturation = cv::mean(hsv)[1] / 255.0;
        const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
        int made = 0;
        for (EditKind kind : {EditKind::Duplicate, EditKind::Mirror, EditKind::Enlarge, EditKind::Shrink,
                              EditKind::Move, EditKind::Recolour}) {
            assetgen::Rng rng(6);
            made += EditMaker::make(kind, picture, gap, taken, rng).has_value() ? 1 : 0;
        }
        EXPECT_EQ(made > 0, !c.opening) << c.what << ": " << made << " edits";
    }
}

namespace {

// A round object drawn at `centre` of `radius`, as the segmenter would hand it over: a whole object of
// its own colour, clearly outlined.
Region discAt(const cv::Mat& picture, cv::Point centre, int radius) {
    Region disc;
    disc.box = cv::Rect(centre.x - radius, centre.y - radius, 2 * radius + 1, 2 * radius + 1);
    disc.mask = cv::Mat::zeros(disc.box.size(), CV_8U);
    cv::circle(disc.mask, {radius, radius}, radius, cv::Scalar(255), cv::FILLED);
    disc.area = cv::countNonZero(disc.mask);
    cv::Mat hsv;
    cv::cvtColor(picture(disc.box), hsv, cv::COLOR_BGR2HSV);
    disc.saturation = cv::mean(hsv, disc.mask)[1] / 255.0;
    disc.lightness = 60;
    disc.chromaApart = 30;
    disc.hueApart = 180;
    disc.outline = 1;
    return disc;
}

} // namespace

// A recolour is seen by every viewer the checker simulates, even where every turn of hue alone is faint
// for one of them (a dull green on grey turned any other hue stays near its colour under deuteranopia):
// the object then also turns lighter or darker.
TEST(EditMakerTest, ARecolourIsSeenUnderEveryVision) {
    struct Case {
        const char* name;
        cv::Scalar colour;
        cv::Scalar ground;
    };
    for (const Case& c :
         {Case{"dull green, faint under deuteranopia", cv::Scalar(106, 120, 92), cv::Scalar::all(130)},
          Case{"dull red, faint under protanopia", cv::Scalar(92, 92, 120), cv::Scalar::all(110)},
          Case{"dull ochre, faint under tritanopia", cv::Scalar(92, 120, 120), cv::Scalar::all(150)},
          Case{"muted green on grey", cv::Scalar(100, 150, 105), cv::Scalar::all(128)}}) {
        SCOPED_TRACE(c.name);
        cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, c.ground);
        const cv::Point centre(295, 275);
        cv::circle(picture, centre, 22, c.colour, cv::FILLED);
        const Region object = discAt(picture, centre, 22);
        const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
        assetgen::Rng rng(5);
        const auto edit = EditMaker::make(EditKind::Recolour, picture, object, taken, rng);
        ASSERT_TRUE(edit.has_value());
        cv::Mat edited = picture.clone();
        edit->applyTo(edited);
        const levelcheck::Difference d = levelcheck::DifferenceMeasure::measure(
            EditCraft::jpegImageOf(picture), EditCraft::jpegImageOf(edited), centre.x, centre.y);
        EXPECT_GE(d.lowestColourMargin(), 1.0) << "faintest under " << levelcheck::visionName(d.weakest());
    }
}

// An object shaded from one hue into another (a sweet from blue to violet) comes out in one new colour
// with its shading, not in two colours far apart.
TEST(EditMakerTest, ARecolouredObjectStaysOneColour) {
    cv::Mat picture(LevelMaker::kHeight, LevelMaker::kWidth, CV_8UC3, cv::Scalar::all(200));
    const cv::Point centre(295, 275);
    const int radius = 22;
    cv::Mat hsv(picture.size(), CV_8UC3, cv::Scalar(0, 0, 200));
    for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
        // OpenCV's 8-bit hue is in degrees / 2: blue (230) on the left to violet (280) on the right.
        const double hue = 115 + 25.0 * (x - centre.x + radius) / (2 * radius);
        cv::line(hsv, {x, centre.y - radius}, {x, centre.y + radius}, cv::Scalar(hue, 190, 210));
    }
    cv::Mat coloured;
    cv::cvtColor(hsv, coloured, cv::COLOR_HSV2BGR);
    cv::Mat inside = cv::Mat::zeros(picture.size(), CV_8U);
    cv::circle(inside, centre, radius, cv::Scalar(255), cv::FILLED);
    coloured.copyTo(picture, inside);
    const Region sweet = discAt(picture, centre, radius);
    const cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        assetgen::Rng rng(seed);
        const auto edit = EditMaker::make(EditKind::Recolour, picture, sweet, taken, rng);
        ASSERT_TRUE(edit.has_value());
        cv::Mat edited = picture.clone();
        edit->applyTo(edited);
        cv::Mat turned;
        cv::cvtColor(edited, turned, cv::COLOR_BGR2HSV_FULL);
        const double left = cv::mean(turned(cv::Rect(centre.x - radius + 4, centre.y - 3, 6, 7)))[0];
        const double right = cv::mean(turned(cv::Rect(centre.x + radius - 9, centre.y - 3, 6, 7)))[0];
        const double original = cv::mean(hsv(cv::Rect(centre.x - 3, centre.y - 3, 7, 7)))[0] * 2;
        const double middle = cv::mean(turned(cv::Rect(centre.x - 3, centre.y - 3, 7, 7)))[0] * 360.0 / 256;
        const double apart = std::abs(left - right) * 360.0 / 256;
        EXPECT_LE(std::min(apart, 360 - apart), 30.0) << "seed " << seed;
        // ... and it is a new colour.
        const double turn = std::abs(middle - original);
        EXPECT_GE(std::min(turn, 360 - turn), 60.0) << "seed " << seed;
    }
}
