/*
 * Drives actions on a node of a running scene by stepping the Director in frames of a sixtieth of
 * a second, then looks at the node's properties or at what callbacks recorded. No real time
 * passes, so each expectation is tied to an exact frame count. The tests cover end values, the
 * order and timing of sequences, easing curves, callbacks that upset their own sequence, and nodes
 * that are not on stage.
 */
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseBackIn.hpp"
#include "engine/actions/EaseBackOut.hpp"
#include "engine/actions/EaseSineIn.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveBy.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace stage;
using namespace stage::actions;
using stage::scene::Director;
using stage::scene::Node;

class ActionsTest : public ::testing::Test {
protected:
    // The engine member is already built when this runs, so the Director is available. The node is
    // put into the running scene because actions of a node off stage do not advance.
    void SetUp() override {
        m_scene = scene::Scene::create();
        Director::getInstance().runWithScene(m_scene);
        m_node = Node::create();
        m_scene->addChild(m_node.get());
    }
    // Turns seconds into whole frames. Adding 0.5 before the cut to int rounds to the nearest, so
    // a product just under 18 for 0.3 s still gives 18 frames.
    void run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Director::getInstance().step(1.0 / 60.0);
        }
    }
    // Declared first and so destroyed last, after the scene and node references below.
    spotdiff::testing::FreshEngine m_engine;
    RefPtr<scene::Scene> m_scene;
    RefPtr<Node> m_node;
};

TEST_F(ActionsTest, IntervalActionsEndExactlyAtTheirValues) {
    m_node->setPosition(10, 20);
    m_node->setOpacity(60);
    m_node->runAction(MoveTo::create(0.3f, {100.f, 200.f}));
    m_node->runAction(ScaleTo::create(0.5f, 1.2f, 0.8f));
    m_node->runAction(FadeTo::create(1.5f, 255));
    // After 15 of the move's 18 frames the node must still be short of its target.
    run(0.25);
    EXPECT_LT(m_node->getPositionX(), 100.f);
    run(1.5);
    // Compared exactly: an action has to finish on its target value, not merely close to it.
    EXPECT_EQ(m_node->getPosition(), Vec2(100.f, 200.f));
    EXPECT_EQ(m_node->getScaleX(), 1.2f);
    EXPECT_EQ(m_node->getScaleY(), 0.8f);
    EXPECT_EQ(m_node->getOpacity(), 255);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceRunsInOrderAndCallsAtTheRightFrame) {
    std::vector<std::string> log;
    m_node->runAction(Sequence::create({
        DelayTime::create(1.0f),
        CallFunc::create([&] { log.push_back("one second"); }),
        MoveBy::create(0.5f, {10.f, 0.f}),
        CallFunc::create(
            [&] { log.push_back("moved " + std::to_string(static_cast<int>(m_node->getPositionX()))); }),
    }));
    // The delay ends on frame 60, so 59 frames must leave the log empty and one more must fill it.
    run(59.0 / 60.0);
    EXPECT_TRUE(log.empty());
    run(1.0 / 60.0);
    ASSERT_EQ(log.size(), 1u);
    run(0.5);
    ASSERT_EQ(log.size(), 2u);
    // The cast to int drops fractions, so a callback that ran before the move had fully ended
    // would log a smaller number.
    EXPECT_EQ(log[1], "moved 10");
}

TEST_F(ActionsTest, ThreeStepScalePulseEndsAtOne) {
    m_node->setScale(3.f);
    m_node->runAction(Sequence::create(
        {ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1.f)}));
    run(0.1);
    EXPECT_FLOAT_EQ(m_node->getScaleX(), 1.2f);
    run(0.1);
    EXPECT_FLOAT_EQ(m_node->getScaleX(), 0.8f);
    run(0.1);
    EXPECT_EQ(m_node->getScaleX(), 1.f);
    EXPECT_EQ(m_node->getScaleY(), 1.f);
}

TEST_F(ActionsTest, SpawnAndEasesReachTheEndValues) {
    m_node->runAction(
        Spawn::create({EaseSineIn::create(ScaleTo::create(0.5f, 1.5f)), MoveTo::create(0.25f, {5.f, 5.f})}));
    run(0.25);
    EXPECT_EQ(m_node->getPosition(), Vec2(5.f, 5.f));
    // Halfway through, a straight line from 1 to 1.5 would stand at 1.25.
    EXPECT_LT(m_node->getScaleX(), 1.25f) << "sine-in starts slowly";
    run(0.25);
    EXPECT_EQ(m_node->getScaleX(), 1.5f);

    m_node->setScale(0.f);
    m_node->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.f)));
    float peak = 0.f;
    // The overshoot shows only between start and end, so the 18 frames of 0.3 s are stepped singly
    // and the largest scale is kept.
    for (int i = 0; i < 18; ++i) {
        run(1.0 / 60.0);
        peak = std::max(peak, m_node->getScaleX());
    }
    EXPECT_GT(peak, 1.f) << "back-out overshoots";
    EXPECT_EQ(m_node->getScaleX(), 1.f);

    m_node->runAction(EaseBackIn::create(ScaleTo::create(0.3f, 0.f)));
    run(1.0 / 60.0);
    EXPECT_GT(m_node->getScaleX(), 1.f) << "back-in pulls back first";
    run(0.3);
    EXPECT_EQ(m_node->getScaleX(), 0.f);
}

TEST_F(ActionsTest, ClosuresMayStopTheirOwnSequenceOrRemoveTheTarget) {
    int after = 0;
    // Both calls are instant, so the second would have run within these frames had the first not
    // stopped the sequence.
    m_node->runAction(Sequence::create(
        {CallFunc::create([&] { m_node->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    run(0.1);
    EXPECT_EQ(after, 0);

    RefPtr<Node> child = Node::create();
    m_node->addChild(child.get());
    Node* raw = child.get();
    child->runAction(Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()}));
    // Gives up the test's own reference, so that RemoveSelf takes the child out of the tree while
    // no one here keeps it alive.
    child.reset();
    run(0.3);
    EXPECT_EQ(m_node->getChildrenCount(), 0u);
    (void)raw;
}

TEST_F(ActionsTest, ActionsOfNodesOffStageWaitUntilTheyEnter) {
    RefPtr<Node> loose = Node::create();
    loose->runAction(MoveTo::create(0.1f, {50.f, 0.f}));
    // Five times the length of the move passes without effect. Once the node is added, the move
    // still runs in full.
    run(0.5);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    m_scene->addChild(loose.get());
    run(0.2);
    EXPECT_EQ(loose->getPositionX(), 50.f);
}

} // namespace
