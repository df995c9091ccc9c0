/*
 * Checks how nodes convert points, order their children and start or stop with the stage, and how
 * the director maps the host's frame to design points. The tests share one Director instance whose
 * scene, frame, design size and insets carry over from call to call, so the fixture gives each
 * test a fresh engine. The window tests set a frame and a design size or rule, then read back the
 * viewport, the insets or world positions. They also check that what was stored, such as a node's
 * position or the insets in pixels, survives the conversion.
 */
#include "engine/scene/Node.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using namespace stage;
using stage::scene::Director;
using stage::scene::Node;

// The tolerance absorbs float rounding from the rotations and divisions.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class NodeTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(NodeTest, WorldConversionWithAnchorScaleRotationAndNesting) {
    RefPtr<Node> parent = Node::create();
    parent->setContentSize({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(300, 400);
    RefPtr<Node> child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 1.f});
    child->setPosition(100, 50);
    parent->addChild(child.get());

    // Anchor at the centre: the parent's local origin sits half its size left/below the position.
    expectNear(parent->convertToWorldSpace({0, 0}), {200, 350});
    // (10, 10) is the child's own anchor point, 0.5 x 20 and 1 x 10, so it lands on the child's
    // position: (200, 350) + (100, 50).
    expectNear(child->convertToWorldSpace({10, 10}), {300, 400});
    // The AR variants measure from the anchor instead of the lower left corner, so 5 above the
    // anchor reads as (0, 5).
    expectNear(child->convertToNodeSpaceAR({300, 405}), {0, 5});

    parent->setScale(2.f);
    // The child sits at (100, 50), which is also the parent's pivot, so doubling the parent does
    // not move it. The child's origin, 10 left and 10 below that point, moves to 20 left and 20
    // below.
    expectNear(child->convertToWorldSpace({10, 10}), {300, 400});
    expectNear(child->convertToWorldSpace({0, 0}), {280, 380});

    parent->setScale(1.f);
    parent->setRotation(90.f);
    // Clockwise: a point to the right of the pivot ends up below it.
    expectNear(parent->convertToWorldSpaceAR({10, 0}), {300, 390});
    // Going out and back under rotation must return the same point, which ties the two conversions
    // to each other.
    Vec2 back = parent->convertToNodeSpaceAR(parent->convertToWorldSpaceAR({7, 3}));
    expectNear(back, {7, 3});
}

TEST_F(NodeTest, IgnoredAnchorPutsTheOriginAtThePosition) {
    RefPtr<scene::Layer> layer = scene::Layer::create();
    layer->setContentSize({750, 1334});
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
    // What a screen's enter does: the anchor counts again and the centre moves to the window centre.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(500, 667);
    // (375, 667) is the middle of the 750 x 1334 layer, so it now lands on the position, and the
    // left edge is at 500 - 375 = 125.
    expectNear(layer->convertToWorldSpace({375, 667}), {500, 667});
    const Rect box = layer->getWorldBoundingBox();
    EXPECT_NEAR(box.minX(), 125, 1e-3);
    EXPECT_NEAR(box.size.width, 750, 1e-3);
}

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
    RefPtr<Node> parent = Node::create();
    auto add = [&](const char* name, int z) {
        RefPtr<Node> n = Node::create();
        parent->addChild(n.get(), z, std::string(name));
    };
    add("a", 0);
    add("b", -1);
    add("c", 0);
    add("d", 2);
    add("e", -1);
    std::string order;
    // No frame is drawn before this read, so the children must already be in order when
    // getChildren() returns.
    for (const auto& c : parent->getChildren()) {
        order += c->getName();
    }
    EXPECT_EQ(order, "beacd");
    // Raising "a" from 0 to 5 takes it past "d" at 2; the others keep their relative order.
    parent->getChildByName("a")->setLocalZOrder(5);
    order.clear();
    for (const auto& c : parent->getChildren()) {
        order += c->getName();
    }
    EXPECT_EQ(order, "becda");
    EXPECT_EQ(parent->getChildByName("zz"), nullptr);
}

TEST_F(NodeTest, RemovalCleansUpAndEnterExitFollowTheStage) {
    RefPtr<scene::Scene> s = scene::Scene::create();
    Director::getInstance().runWithScene(s);
    RefPtr<Node> child = Node::create();
    RefPtr<Node> grandchild = Node::create();
    child->addChild(grandchild.get());
    // Having a parent is not enough: the grandchild starts running once its branch hangs from the
    // running scene.
    EXPECT_FALSE(grandchild->isRunning());
    s->addChild(child.get(), 0, 7);
    EXPECT_TRUE(grandchild->isRunning());
    int ticks = 0;
    // With an interval of 0 the callback fires on the next step, whatever its length.
    grandchild->schedule([&](float) { ++ticks; }, 0.f, "t");
    Director::getInstance().step(1.0 / 60);
    EXPECT_EQ(ticks, 1);
    // Removing the child by its tag also stops the grandchild and drops its schedule. The test's
    // own references keep both nodes alive for the checks below.
    s->removeChildByTag(7);
    EXPECT_FALSE(grandchild->isRunning());
    EXPECT_FALSE(grandchild->isScheduled("t"));
    EXPECT_EQ(child->getParent(), nullptr);
    // A second step proves that the callback is really gone, not merely reported as unscheduled.
    Director::getInstance().step(1.0 / 60);
    EXPECT_EQ(ticks, 1);
}

TEST_F(NodeTest, ReplaceSceneWaitsForTheNextStep) {
    RefPtr<scene::Scene> first = scene::Scene::create();
    Director::getInstance().runWithScene(first);
    bool replaced = false;
    // 0.1 s is due around the sixth step of 1/60 s, so ten steps leave room for the callback and
    // for the swap that follows it.
    first->scheduleOnce(
        [&](float) {
            Director::getInstance().replaceScene(scene::Scene::create());
            // Evaluated inside the callback, right after the request, to show that the running
            // scene has not changed yet.
            replaced = Director::getInstance().getRunningScene() != first.get();
        },
        0.1f, "swap");
    for (int i = 0; i < 10; ++i) {
        Director::getInstance().step(1.0 / 60);
    }
    EXPECT_FALSE(replaced) << "the old scene stays during the callback";
    EXPECT_NE(Director::getInstance().getRunningScene(), first.get());
    EXPECT_FALSE(first->isRunning());
}

TEST_F(NodeTest, DesignResolutionViewportAndFrameConversion) {
    Director& d = Director::getInstance();
    d.setFrameSize({1500, 1334});
    // Height limits the scale to 1, since 1334 / 1334 is less than 1500 / 750. The 750 wide design
    // is centred, leaving bars of (1500 - 750) / 2 = 375.
    d.setDesignResolutionSize(750, 1334, scene::ResolutionPolicy::ShowAll);
    const Rect vp = d.getViewport();
    EXPECT_FLOAT_EQ(vp.origin.x, 375);
    EXPECT_FLOAT_EQ(vp.size.width, 750);
    // Frame y runs down from the top and design y runs up from the bottom, so the top left of the
    // viewport is (0, 1334).
    expectNear(d.convertFrameToDesign({375, 0}), {0, 1334});
    expectNear(d.convertFrameToDesign({1125, 1334}), {750, 0});
}

TEST_F(NodeTest, AFrameChangeLaysOutByTheDesignRuleAndTellsTheScreensOnce) {
    Director& d = Director::getInstance();
    // The game's rule: 750 x 1334 widened to the frame's aspect.
    d.setDesignRule([](Size f) {
        // Taking the larger factor keeps both sides at or above 750 x 1334. For 1170 x 2532 the
        // width decides (0.641 against 0.527), giving about 750 x 1623; for 1536 x 2048 the height
        // does, giving 1000.5 x 1334.
        const float s = std::max(750.f / f.width, 1334.f / f.height);
        return Size{f.width * s, f.height * s};
    });
    d.setFrameSize({750, 1334});
    d.setSafeAreaInsets({0, 2200});
    int told = 0;
    d.getEventDispatcher().addCustomEventListener(Director::kFrameChangedEvent, [&](auto*) { ++told; });
    const std::uint64_t generation = d.getPlacementGeneration();
    struct Case {
        Size frame;
        Size design;
        // Bottom inset in design points: the 2200 pixels the host gave, cut to the frame.
        float bottom;
        // Running total of notifications, not the number for this case alone.
        int told;
    };
    // Order matters: the second frame is shorter than the 2200 pixel inset, so the third shows
    // that the cut was not stored, and the last two must leave the third's layout in place.
    for (const Case& c : {
             Case{{1170, 2532}, {750, 2532 * 750.f / 1170}, 2200 * 750.f / 1170, 1},
             Case{{1536, 2048}, {1536 * 1334.f / 2048, 1334}, 1334, 2},
             // A taller frame again gets back what the shorter one cut.
             Case{{1170, 2532}, {750, 2532 * 750.f / 1170}, 2200 * 750.f / 1170, 3},
             // The same frame, or an empty one, changes nothing.
             Case{{1170, 2532}, {750, 2532 * 750.f / 1170}, 2200 * 750.f / 1170, 3},
             Case{{0, 2532}, {750, 2532 * 750.f / 1170}, 2200 * 750.f / 1170, 3},
         }) {
        d.changeFrameSize(c.frame);
        EXPECT_NEAR(d.getVisibleSize().width, c.design.width, 1e-2f) << c.frame.width;
        EXPECT_NEAR(d.getVisibleSize().height, c.design.height, 1e-2f) << c.frame.width;
        EXPECT_NEAR(d.getSafeAreaInsets().bottom, c.bottom, 1e-2f) << c.frame.width;
        EXPECT_EQ(told, c.told) << c.frame.width;
        // The design fills the frame: no bars, and the frame's corners are the window's.
        const Rect vp = d.getViewport();
        // Compared with the director's frame rather than c.frame, because the empty frame in the
        // last case is not taken over.
        EXPECT_NEAR(vp.size.width, d.getFrameSize().width, 0.5f);
        EXPECT_NEAR(vp.size.height, d.getFrameSize().height, 0.5f);
        expectNear(d.convertFrameToDesign({d.getFrameSize().width, 0}), {c.design.width, c.design.height});
    }
    EXPECT_GT(d.getPlacementGeneration(), generation);
}

TEST_F(NodeTest, SafeAreaInsetsAreKeptInPixelsAndReadInDesignPoints) {
    Director& d = Director::getInstance();
    // Both insets list top first, then bottom.
    struct Case {
        Size frame;
        Size design;
        scene::SafeAreaInsets pixels;
        scene::SafeAreaInsets points;
    };
    const Case cases[] = {
        // A 20:9 phone: 750 / 1080 points a pixel.
        {{1080, 2400}, {750, 2400 * 750.f / 1080}, {108, 54}, {75, 37.5f}},
        // Letterboxed by 100 pixels above and below: those bars already keep clear of the notch.
        {{750, 1534}, {750, 1334}, {150, 60}, {50, 0}},
        // Negative insets count as none; one past the frame is cut to it.
        {{750, 1334}, {750, 1334}, {-20, 5000}, {0, 1334}},
    };
    for (const Case& c : cases) {
        d.setFrameSize(c.frame);
        d.setDesignResolutionSize(c.design.width, c.design.height, scene::ResolutionPolicy::ShowAll);
        // The second case has scale 1 and bars of 100, so a top inset of 150 leaves 150 - 100 =
        // 50, and a bottom one of 60 lies wholly within the bar and reads 0.
        d.setSafeAreaInsets(c.pixels);
        EXPECT_NEAR(d.getSafeAreaInsets().top, c.points.top, 1e-3f) << c.frame.height;
        EXPECT_NEAR(d.getSafeAreaInsets().bottom, c.points.bottom, 1e-3f) << c.frame.height;
    }
}

TEST_F(NodeTest, PlacedNodesFollowTheWindowAndKeepTheirOwnPositionAndScale) {
    Director& d = Director::getInstance();
    d.setFrameSize({750, 1334});
    d.setDesignResolutionSize(750, 1334, scene::ResolutionPolicy::ShowAll);
    RefPtr<scene::Scene> stage = scene::Scene::create();
    RefPtr<Node> band = Node::create();
    band->setContentSize({750, 1334});
    band->setWindowFit(scene::WindowFit::Band);
    stage->addChild(band.get());
    // This node has no fit of its own; `top`, beneath it, must still be placed by the band two
    // levels up.
    RefPtr<Node> bar = Node::create();
    band->addChild(bar.get());
    RefPtr<Node> top = Node::create();
    top->setPosition(62, 1238);
    top->setWindowFit(scene::WindowFit::Top);
    bar->addChild(top.get());
    RefPtr<Node> bottom = Node::create();
    bottom->setPosition(375, 60);
    bottom->setWindowFit(scene::WindowFit::Bottom);
    band->addChild(bottom.get());
    RefPtr<Node> picture = Node::create();
    picture->setContentSize({750, 1334});
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(375, 667);
    // Deliberately uneven, so the cover check below can tell whether this scale leaks into the
    // placement.
    picture->setScale(1, 2);
    picture->setWindowFit(scene::WindowFit::Cover);
    band->addChild(picture.get());

    expectNear(top->convertToWorldSpace({}), {62, 1238});
    // The window grows to 20:9 after the first draw, and the band is centred in it.
    d.setFrameSize({1125, 2499});
    // 2499 pixels at 1.5 pixels a point make 1666 points, 332 more than the band; half of that,
    // 166, is the band's new y.
    d.setDesignResolutionSize(750, 1666, scene::ResolutionPolicy::ShowAll);
    band->setPosition(0, 166);
    // `top` was authored 1334 - 1238 = 96 below the band's upper edge and keeps that distance from
    // the window's edge.
    expectNear(top->convertToWorldSpace({}), {62, 1666 - 96});
    expectNear(bottom->convertToWorldSpace({}), {375, 60});
    // Given in pixels: at 1.5 pixels a point these are 75 and 37.5 points.
    d.setSafeAreaInsets({112.5f, 56.25f});
    expectNear(top->convertToWorldSpace({}), {62, 1666 - 75 - 96});
    expectNear(bottom->convertToWorldSpace({}), {375, 37.5f + 60});
    // Placement acts on the conversion only; the stored position is never rewritten.
    expectNear(top->getPosition(), {62, 1238});

    // Uniform cover: no stretch, whatever scale the node was given.
    const Rect covered = picture->getWorldBoundingBox();
    EXPECT_NEAR(covered.size.height / covered.size.width, 1334.f / 750, 1e-3f);
    EXPECT_GE(covered.size.height, 1666 - 1e-2f);
    EXPECT_LE(covered.minY(), 0.01f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 2);

    // Moved to a parent outside any band, an edge node stays where its parent puts it.
    stage->addChild(top.get());
    // The tall window and the insets still apply, so an unshifted result shows that the edge
    // offset comes from the band.
    expectNear(top->convertToWorldSpace({}), {62, 1238});
}

} // namespace
