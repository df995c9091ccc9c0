/*
 * Sends simulated touches, keys, wheel turns and custom events through the dispatcher and checks
 * which listeners hear them and in what order. The fixture runs a new scene on a fresh engine,
 * since listeners tied to a node take their turn from that node's place in the running scene.
 * Callbacks append short tags to a string in the test, so one comparison covers order, claiming
 * and swallowing at once.
 */
#include "engine/events/EventDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <utility>

#include <string>

namespace {

using namespace stage;
using namespace stage::events;
using stage::scene::Director;
using stage::scene::Node;

class DispatcherTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        m_scene = scene::Scene::create();
        Director::getInstance().runWithScene(m_scene);
    }
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    // Builds a listener that logs name + "b " when a touch begins and name + "e " when it ends.
    // claim is what onTouchBegan returns; with false, no ended callback is expected. log is
    // captured by reference, so the test's string must be alive while touches are sent.
    RefPtr<EventListenerTouchOneByOne> touchListener(std::string& log, const std::string& name, bool claim,
                                                     bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [&log, name, claim](Touch*, Event*) {
            log += name + "b ";
            return claim;
        };
        l->onTouchEnded = [&log, name](Touch*, Event*) { log += name + "e "; };
        return l;
    }
    // Declared after m_engine, so this reference is released before the engine goes.
    RefPtr<scene::Scene> m_scene;
};

// Three bands run in turn: negative fixed priorities, listeners tied to nodes, then positive fixed
// priorities. Here that gives low (-1), above (z 2), below (z 1), high (5). Registration follows
// another order, so the result cannot come from it.
TEST_F(DispatcherTest, TouchOrderFixedAndSceneGraphBands) {
    std::string log;
    RefPtr<Node> below = Node::create();
    RefPtr<Node> above = Node::create();
    m_scene->addChild(below.get(), 1);
    m_scene->addChild(above.get(), 2);
    dispatcher().addEventListenerWithFixedPriority(touchListener(log, "high", true, false), 5);
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener(log, "below", true, false),
                                                        below.get());
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener(log, "above", true, false),
                                                        above.get());
    dispatcher().addEventListenerWithFixedPriority(touchListener(log, "low", true, false), -1);
    dispatcher().touchBegan(0, {1, 1});
    dispatcher().touchEnded(0, {1, 1});
    EXPECT_EQ(log, "lowb aboveb belowb highb lowe abovee belowe highe ");
}

TEST_F(DispatcherTest, SwallowingAndClaiming) {
    std::string log;
    RefPtr<Node> top = Node::create();
    RefPtr<Node> bottom = Node::create();
    m_scene->addChild(bottom.get());
    // Both children take the default order, so the one added later lies on top and is asked first.
    m_scene->addChild(top.get());
    auto topListener = touchListener(log, "top", true, true);
    dispatcher().addEventListenerWithSceneGraphPriority(topListener, top.get());
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener(log, "bottom", true, false),
                                                        bottom.get());
    dispatcher().touchBegan(0, {0, 0});
    dispatcher().touchEnded(0, {0, 0});
    EXPECT_EQ(log, "topb tope ");

    log.clear();
    // Changes a listener that is already registered; the next touch must follow the new setting.
    topListener->setSwallowTouches(false);
    dispatcher().touchBegan(0, {0, 0});
    dispatcher().touchEnded(0, {0, 0});
    EXPECT_EQ(log, "topb bottomb tope bottome ");

    // A listener that does not claim gets no ended phase.
    log.clear();
    RefPtr<Node> third = Node::create();
    m_scene->addChild(third.get());
    // This listener has swallowing on but returns false. Swallowing needs a claim, so the touch
    // goes on to top and bottom.
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener(log, "peek", false, true), third.get());
    dispatcher().touchBegan(0, {0, 0});
    dispatcher().touchEnded(0, {0, 0});
    EXPECT_EQ(log, "peekb topb bottomb tope bottome ");
}

TEST_F(DispatcherTest, NodesOffStageAndDestroyedNodesAreSkipped) {
    std::string log;
    RefPtr<Node> loose = Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener(log, "loose", true, false),
                                                        loose.get());
    {
        RefPtr<Node> gone = Node::create();
        m_scene->addChild(gone.get());
        dispatcher().addEventListenerWithSceneGraphPriority(touchListener(log, "gone", true, false),
                                                            gone.get());
        m_scene->removeChild(gone.get());
    }
    dispatcher().touchBegan(0, {0, 0});
    dispatcher().touchEnded(0, {0, 0});
    EXPECT_EQ(log, "");
    // Destroying a node takes its listener out of the count, while loose, alive but outside the
    // scene, stays registered and just hears nothing.
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(DispatcherTest, CustomEventsAreSynchronousReentrantAndSafeToChangeWhileDispatching) {
    std::string log;
    // Both are declared before first, whose callback captures them by reference; second is filled
    // in further down, before the dispatch starts.
    RefPtr<EventListenerCustom> added;
    RefPtr<EventListenerCustom> second;
    auto first = EventListenerCustom::create("A", [&](EventCustom* e) {
        log += "A1(" + std::to_string(reinterpret_cast<std::intptr_t>(e->getUserData())) + ") ";
        dispatcher().dispatchCustomEvent("B");
        // second has the same priority and is still waiting its turn, so removing it now must keep
        // A2 out of the log. The listener added next must wait for a later dispatch of A.
        dispatcher().removeEventListener(second.get());
        added = EventListenerCustom::create("A", [&](EventCustom*) { log += "added "; });
        dispatcher().addEventListenerWithFixedPriority(added, 12);
    });
    second = EventListenerCustom::create("A", [&](EventCustom*) { log += "A2 "; });
    dispatcher().addEventListenerWithFixedPriority(first, 12);
    dispatcher().addEventListenerWithFixedPriority(second, 12);
    dispatcher().addEventListenerWithFixedPriority(
        EventListenerCustom::create("B", [&](EventCustom*) { log += "B "; }), 12);
    dispatcher().dispatchCustomEvent("A", reinterpret_cast<void*>(7));
    EXPECT_EQ(log, "A1(7) B ");
    log.clear();
    // Without this, first would log A1 and B again and register one more listener.
    dispatcher().removeEventListener(first.get());
    dispatcher().dispatchCustomEvent("A");
    EXPECT_EQ(log, "added ");
}

TEST_F(DispatcherTest, KeysReachKeyboardListeners) {
    std::string log;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { log += k == KeyCode::Back ? "back " : "other "; };
    dispatcher().addEventListenerWithFixedPriority(keys, 11);
    // onKeyPressed is not set, so this press must pass without a log entry.
    dispatcher().keyPressed(KeyCode::Back);
    dispatcher().keyReleased(KeyCode::Back);
    dispatcher().keyReleased(KeyCode::Enter);
    EXPECT_EQ(log, "back other ");
}

} // namespace

namespace {

TEST_F(DispatcherTest, ASecondFingerReachesOnlyMultiTouchListeners) {
    std::string log;
    auto single = touchListener(log, "s", true, false);
    auto multi = touchListener(log, "m", true, false);
    multi->setMultiTouch(true);
    dispatcher().addEventListenerWithFixedPriority(single, 1);
    dispatcher().addEventListenerWithFixedPriority(multi, 2);

    dispatcher().touchBegan(1, {10, 10});
    dispatcher().touchBegan(2, {20, 20});
    dispatcher().touchEnded(2, {20, 20});
    dispatcher().touchEnded(1, {10, 10});
    // Once the others are up, a new touch is the only one again.
    dispatcher().touchBegan(3, {30, 30});
    // Finger 2 gives mb and me alone, because the single listener already holds finger 1. Fingers
    // 1 and 3 reach both.
    EXPECT_EQ(log, "sb mb mb me se me sb mb ");
    dispatcher().touchEnded(3, {30, 30});
    log.clear();

    // A finger that only the multi-touch listener claimed keeps no button from the next one.
    single->onTouchBegan = [&log, first = true](Touch*, Event*) mutable {
        log += "sb ";
        // exchange hands back the old value: true on the first call, so that touch is refused,
        // then false, so later ones are claimed.
        return !std::exchange(first, false);
    };
    dispatcher().touchBegan(4, {40, 40});
    dispatcher().touchBegan(5, {50, 50});
    // Finger 4 was refused and finger 5 claimed by single, so finger 6 reaches multi alone. Ending
    // 5 gives se me, while 4 and 6 give me each.
    dispatcher().touchBegan(6, {60, 60});
    dispatcher().touchEnded(5, {50, 50});
    dispatcher().touchEnded(4, {40, 40});
    dispatcher().touchEnded(6, {60, 60});
    EXPECT_EQ(log, "sb mb sb mb mb se me me me ");
}

TEST_F(DispatcherTest, WheelTurnsReachMouseListenersWithTheirPlace) {
    Vec2 at;
    float amount = 0.f;
    auto l = EventListenerMouse::create();
    l->onMouseScroll = [&](EventMouse* e) {
        at = e->getLocation();
        amount += e->getScrollAmount();
    };
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    dispatcher().mouseScrolled({100, 200}, 1.5f);
    // The opposite sign lets the sum show that both turns arrived as sent: 1.5 - 0.5 = 1.
    dispatcher().mouseScrolled({100, 200}, -0.5f);
    EXPECT_EQ(at, (Vec2{100, 200}));
    EXPECT_FLOAT_EQ(amount, 1.f);
}

} // namespace
