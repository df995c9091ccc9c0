/*
 * Tests the board in two parts. Judging takes a touch, the differences still open, those found and
 * an optional level, and needs no nodes, so tables of points in picture coordinates cover it. The
 * zoom tests build the two framed pictures, bind them to a board and move the view by pinch, pan
 * and double tap. After these moves they check that the pictures agree, that no gap opens inside a
 * frame, and that window points still lead back to the right picture points.
 */
#include "play/PictureBoard.hpp"

#include "engine/scene/Sprite.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using spotdiff::play::PictureBoard;
using stage::Vec2;
using Verdict = PictureBoard::Verdict;

TEST(PictureBoardJudge, FindsRepeatsAndMissesByTheTouchArea) {
    const std::vector<Vec2> remaining{{0, 0}, {60, 0}, {-200, -150}};
    const std::vector<Vec2> found{{200, 200}};
    // The default touch area reaches less than 40 units from a difference on each axis, edge
    // excluded: from (-200, -150), a touch at (-239, -189) is 39 off both ways and finds it, while
    // (-160, -150) is exactly 40 off and misses.
    const struct {
        Vec2 touch;
        Verdict verdict;
        std::size_t index;
    } cases[] = {
        {{0, 0}, Verdict::Found, 0},
        {{39, -39}, Verdict::Found, 0},
        // Both of the first two are in range: the one listed first wins.
        {{30, 0}, Verdict::Found, 0},
        {{41, 0}, Verdict::Found, 1},
        {{-160, -150}, Verdict::Miss, 0},
        {{-200, -110}, Verdict::Miss, 0},
        {{-239, -189}, Verdict::Found, 2},
        {{200, 200}, Verdict::Repeat, 0},
        {{239, 161}, Verdict::Repeat, 0},
        {{240, 200}, Verdict::Miss, 0},
        {{100, 100}, Verdict::Miss, 0},
    };
    for (const auto& c : cases) {
        const PictureBoard::Judgement j = PictureBoard::judge(c.touch, remaining, found, nullptr);
        EXPECT_EQ(j.verdict, c.verdict) << c.touch.x << "," << c.touch.y;
        // The index is compared only for a find, where it points into remaining.
        if (c.verdict == Verdict::Found) {
            EXPECT_EQ(j.index, c.index) << c.touch.x << "," << c.touch.y;
        }
    }
}

TEST(PictureBoardJudge, WithNothingLeftEveryTouchIsAMissEvenOnAFoundOne) {
    const std::vector<Vec2> found{{0, 0}, {100, 100}};
    // An empty list of open differences decides the verdict before the found ones are looked at.
    // With one left, as on the next line, the same touch is a repeat.
    EXPECT_EQ(PictureBoard::judge({0, 0}, {}, found, nullptr).verdict, Verdict::Miss);
    EXPECT_EQ(PictureBoard::judge({0, 0}, {{300, 300}}, found, nullptr).verdict, Verdict::Repeat);
}

TEST(PictureBoardJudge, ALevelsOwnTouchAreasJudgeItsDifferences) {
    // The second difference is a wide, low strip; the first keeps the default square.
    auto level = spotdiff::data::LevelLis::create(1, 1, {{0, 0}, {200, 0}});
    // An empty area means the default square. The strip reaches 150 to each side and 20 up and
    // down from (200, 0), edges excluded: (60, 0) is 140 away and finds it, (200, 20) lies on its
    // edge and misses.
    level->m_areas = {{}, {300, 40}};
    const std::vector<Vec2> remaining = level->m_positions;
    const struct {
        Vec2 touch;
        Verdict verdict;
        std::size_t index;
    } cases[] = {
        {{39, 0}, Verdict::Found, 0},  {{60, 0}, Verdict::Found, 1}, {{349, 19}, Verdict::Found, 1},
        {{200, 20}, Verdict::Miss, 0}, {{0, 39}, Verdict::Found, 0},
    };
    for (const auto& c : cases) {
        const PictureBoard::Judgement j = PictureBoard::judge(c.touch, remaining, {}, level.get());
        EXPECT_EQ(j.verdict, c.verdict) << c.touch.x << "," << c.touch.y;
        EXPECT_EQ(j.index, c.index) << c.touch.x << "," << c.touch.y;
    }
    // A found strip is a repeat by its own area too.
    EXPECT_EQ(PictureBoard::judge({340, 0}, {{0, 0}}, {{200, 0}}, level.get()).verdict, Verdict::Repeat);
}

} // namespace

namespace {

using spotdiff::game::LevelSprite;
using stage::RefPtr;
using stage::scene::Node;
using stage::scene::Sprite;

// The boxes as the layouts place them: the top one by its centre, the bottom one by the middle of
// its top edge, each framing a 590 x 550 picture with 8 units to spare.
class ZoomBoard : public ::testing::Test {
protected:
    void SetUp() override {
        m_layer = Node::create();
        // Moved off the origin so that mixing up layer and window coordinates changes the results.
        m_layer->setPosition(40, 100);
        for (bool top : {true, false}) {
            RefPtr<Sprite> box = Sprite::create();
            box->setContentSize({606, 566});
            box->setAnchorPoint(top ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 1.f});
            box->setPosition(top ? Vec2{375, 861} : Vec2{375, 570});
            RefPtr<LevelSprite> picture = LevelSprite::create();
            picture->setContentSize({590, 550});
            // The middle of the 606 x 566 box, which leaves the 8 units on every side.
            picture->setPosition(303, 283);
            box->addChild(picture.get());
            m_layer->addChild(box.get());
            (top ? m_boxTop : m_boxBottom) = box.get();
            (top ? m_top : m_bottom) = picture.get();
        }
        m_board.bind(m_layer.get(), m_boxTop, m_boxBottom, m_top, m_bottom);
    }

    // Maps a point measured from the picture's centre to the window at the present zoom and pan.
    // The result is out of date after the view moves, so a fresh one is needed then.
    Vec2 window(Vec2 position, bool top = true) const {
        return (top ? m_top : m_bottom)->convertToWorldSpaceAR(position);
    }
    // The view shows nothing past the picture: its clip lies inside its drawn rectangle.
    void expectInside(LevelSprite* picture) const {
        const stage::Rect drawn = picture->getWorldBoundingBox();
        // The clip rectangle is in the box's space, so the box's transform takes it to the window.
        // At 1x there is none, and the picture's resting place in the box is used instead.
        const stage::Rect clip = picture->getParent()->getNodeToWorldTransform().applyRect(
            picture->getClipRect().value_or(stage::Rect{8, 8, 590, 550}));
        EXPECT_LE(drawn.origin.x, clip.origin.x + 1e-3f);
        EXPECT_LE(drawn.origin.y, clip.origin.y + 1e-3f);
        EXPECT_GE(drawn.origin.x + drawn.size.width, clip.origin.x + clip.size.width - 1e-3f);
        EXPECT_GE(drawn.origin.y + drawn.size.height, clip.origin.y + clip.size.height - 1e-3f);
    }

    // Owns the boxes and, through them, the pictures. The plain pointers below are valid only as
    // long as this layer is.
    RefPtr<Node> m_layer;
    Sprite* m_boxTop = nullptr;
    Sprite* m_boxBottom = nullptr;
    LevelSprite* m_top = nullptr;
    LevelSprite* m_bottom = nullptr;
    PictureBoard m_board;
};

TEST_F(ZoomBoard, APinchKeepsItsPointUnderItWithinOneToFourAndNeverPastAnEdge) {
    // The cases run on one board without a reset, so the factors multiply: 2, then 2 * 1.5 = 3,
    // then 30 held to 4, then 4 again, and last 0.04 raised to 1.
    const struct {
        float factor;
        Vec2 position;
        bool top;
        float zoom;
        bool stays;
    } cases[] = {
        {2.f, {50, -40}, true, 2.f, true},
        {1.5f, {-100, 120}, false, 3.f, true},
        {10.f, {0, 0}, true, 4.f, true},
        // Near a corner the view stops at the picture's edges: the point moves.
        {1.f, {290, 270}, true, 4.f, false},
        {0.01f, {0, 0}, false, 1.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.factor << " at " << c.position.x << "," << c.position.y);
        // Taken before the zoom, so it is where the fingers are. Afterwards the same picture point
        // should still be drawn there.
        const Vec2 at = window(c.position, c.top);
        m_board.zoomBy(c.factor, at);
        EXPECT_FLOAT_EQ(m_board.zoom(), c.zoom);
        EXPECT_FLOAT_EQ(m_top->getScaleX(), c.zoom);
        EXPECT_FLOAT_EQ(m_bottom->getScaleY(), c.zoom);
        EXPECT_EQ(m_top->getPosition(), m_bottom->getPosition()) << "both show the same part";
        if (c.stays) {
            EXPECT_NEAR(window(c.position, c.top).x, at.x, 1e-3f);
            EXPECT_NEAR(window(c.position, c.top).y, at.y, 1e-3f);
        }
        expectInside(m_top);
        expectInside(m_bottom);
        // Judging sees the drawn place at any zoom.
        const auto spot = m_board.locate(window({10, -20}, c.top));
        // At a high zoom this picture point may lie outside the visible part, where locating it
        // proves nothing.
        if (m_board.contains(window({10, -20}, c.top))) {
            ASSERT_TRUE(spot);
            EXPECT_NEAR(spot->position.x, 10.f, 1e-3f);
            EXPECT_NEAR(spot->position.y, -20.f, 1e-3f);
        }
    }
    EXPECT_FALSE(m_top->getClipRect()) << "no clipping at 1x";
}

TEST_F(ZoomBoard, PanningStopsAtTheEdgesAndDoubleTapsGoToTwoAndAHalfAndBack) {
    EXPECT_FALSE(m_board.panBy(window({0, 0}), window({100, 0}))) << "no pan at 1x";
    m_board.zoomBy(2.f, window({0, 0}));
    EXPECT_TRUE(m_board.panBy(window({0, 0}), window({50, 30})));
    // At 2x, 50 picture units are 100 window units. Dragging the picture right brings its left
    // part into view, so the centre moves by -50.
    EXPECT_NEAR(m_board.zoomCentre().x, -50.f, 1e-3f);
    EXPECT_NEAR(m_board.zoomCentre().y, -30.f, 1e-3f);
    m_board.panBy({0, 0}, {5000, -5000});
    // At 2x half of the picture is visible, so the centre can go 590 / 2 - 590 / 4 = 147.5
    // sideways and 550 / 2 - 550 / 4 = 137.5 up or down.
    EXPECT_NEAR(m_board.zoomCentre().x, -147.5f, 1e-3f);
    EXPECT_NEAR(m_board.zoomCentre().y, 137.5f, 1e-3f);
    expectInside(m_top);
    expectInside(m_bottom);
    EXPECT_FALSE(m_board.panBy({0, 0}, {5000, -5000})) << "already at the edge";

    m_board.toggleZoom(window({0, 0}));
    EXPECT_FLOAT_EQ(m_board.zoom(), 1.f);
    EXPECT_EQ(m_top->getPosition(), (Vec2{303, 283}));
    // From 1x a double tap centres the view on the tapped point, here given on the bottom picture.
    // The point is far enough from the edges to become the centre exactly.
    m_board.toggleZoom(window({100, -60}, false));
    EXPECT_FLOAT_EQ(m_board.zoom(), PictureBoard::kDoubleTapZoom);
    EXPECT_NEAR(m_board.zoomCentre().x, 100.f, 1e-3f);
    EXPECT_NEAR(m_board.zoomCentre().y, -60.f, 1e-3f);
    m_board.resetZoom();
    EXPECT_FLOAT_EQ(m_bottom->getScaleX(), 1.f);
    EXPECT_EQ(m_bottom->getPosition(), (Vec2{303, 283}));
}

} // namespace
