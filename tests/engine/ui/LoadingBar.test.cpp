/*
 * Draws a loading bar at various percentages and checks the part of the image used, the size of
 * the quad and where it lands. The filled share is cut from the image rather than squeezed, so
 * source and quad shrink together while the node keeps its full size.
 */
#include "engine/ui/LoadingBar.hpp"

#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::ui::LoadingBar;

class LoadingBarTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        addFrame("bar.png", 200, 20);
        bar = LoadingBar::create("bar.png");
        // With the anchor and the position at the origin, a quad's place in the window equals its
        // place in the bar.
        bar->setAnchorPoint({0, 0});
        scene->addChild(bar.get());
    }
    RefPtr<LoadingBar> bar;
};

TEST_F(LoadingBarTest, DrawsOnlyTheFilledShareFromEitherEnd) {
    struct Case {
        LoadingBar::Direction direction;
        float percent;
        bool drawn;
        Rect source;
        float left;
    };
    using D = LoadingBar::Direction;
    // 37.5 percent of 200 is 75. Filled from the right, both the source and the quad start at 200
    // - 75 = 125. At 0 no quad is drawn at all.
    const Case cases[] = {
        {D::Left, 0, false, {}, 0},
        {D::Left, 37.5f, true, {0, 0, 75, 20}, 0},
        {D::Left, 100, true, {0, 0, 200, 20}, 0},
        {D::Right, 37.5f, true, {125, 0, 75, 20}, 125},
        {D::Right, 100, true, {0, 0, 200, 20}, 0},
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        const auto& quads = draw();
        ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u) << c.percent;
        if (c.drawn) {
            EXPECT_EQ(quads[0].quad.source, c.source) << c.percent;
            EXPECT_EQ(quads[0].quad.size, (Size{c.source.size.width, 20})) << c.percent;
            EXPECT_FLOAT_EQ(quads[0].quad.transform.apply({0, 0}).x, c.left) << c.percent;
        }
    }
    EXPECT_EQ(bar->getContentSize(), (Size{200, 20})) << "the bar keeps its size whatever it shows";
}

TEST_F(LoadingBarTest, AnUprightBarFillsFromItsTopEnd) {
    // Turned a quarter anticlockwise, as the loading screen shows it, this fills left to right.
    addFrame("upright.png", 20, 200);
    bar->loadTexture("upright.png");
    bar->setDirection(LoadingBar::Direction::Top);
    for (auto [percent, height] : {std::pair{25.f, 50.f}, {100.f, 200.f}}) {
        bar->setPercent(percent);
        const auto& quads = draw();
        ASSERT_EQ(quads.size(), 1u) << percent;
        EXPECT_EQ(quads[0].quad.source, (Rect{0, 0, 20, height})) << "the image's top rows, " << percent;
        EXPECT_EQ(quads[0].quad.size, (Size{20, height})) << percent;
        // At 25 percent the quad is 50 high and starts at y 150, so its upper edge is at 200. The
        // source rows count down from the image's top, while y in the window goes up.
        EXPECT_FLOAT_EQ(quads[0].quad.transform.apply({0, height}).y, 200.f) << "flush with the top";
    }
    bar->setPercent(0);
    EXPECT_TRUE(draw().empty());
}

TEST_F(LoadingBarTest, PercentIsClampedToTheBar) {
    // Values past either end are kept as the nearest limit, and 2.5 shows that fractions are not
    // rounded.
    for (auto [given, kept] : {std::pair{150.f, 100.f}, {-5.f, 0.f}, {2.5f, 2.5f}}) {
        bar->setPercent(given);
        EXPECT_FLOAT_EQ(bar->getPercent(), kept) << given;
    }
}

} // namespace
