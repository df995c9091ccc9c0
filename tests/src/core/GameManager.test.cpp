#include "core/GameManager.hpp"
#include "core/GameEvent.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace spotdiff::core;
using stage::scene::Director;

class GameStateTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(GameStateTest, EventValuesOutsideTheTableDoNothing) {
    int calls = 0;
    for (int v = 0; v < kGameEventCount; ++v) {
        ASSERT_TRUE(GameEvent::regEvent(static_cast<EnumGameEvent>(v),
                                        [&](stage::events::EventCustom*) { ++calls; }));
    }
    // Counted after the valid registrations, so a rejected value that still added a listener would
    // show up.
    const auto before = Director::getInstance().getEventDispatcher().getListenerCount();
    EXPECT_EQ(GameEvent::regEvent(static_cast<EnumGameEvent>(10), [](stage::events::EventCustom*) {}),
              nullptr);
    EXPECT_EQ(GameEvent::regEvent(static_cast<EnumGameEvent>(-1), [](stage::events::EventCustom*) {}),
              nullptr);
    EXPECT_EQ(Director::getInstance().getEventDispatcher().getListenerCount(), before);
    GameEvent::throwEvent(static_cast<EnumGameEvent>(10), nullptr);
    GameEvent::throwEvent(static_cast<EnumGameEvent>(-3), nullptr);
    EXPECT_EQ(calls, 0);
    // One listener sits on each valid value, so a count of exactly 1 also shows that a throw
    // reaches just its own event.
    GameEvent::throwEvent(EVENT_GAME_READY, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameStateTest, ListenersSeeTheNewFlagsAndNestedThrowsRunInside) {
    GameManager game;
    GameManager* gm = &game;
    std::string log;
    auto pause = GameEvent::regEvent(EVENT_GAME_PAUSE, [&](stage::events::EventCustom* e) {
        log += gm->isPaused() ? "paused " : "not-paused ";
        EXPECT_EQ(e->getEventName(), "EVENT_GAME_PAUSE");
        GameEvent::throwEvent(EVENT_GAME_OVER, nullptr);
        log += "after-nested ";
    });
    auto over = GameEvent::regEvent(EVENT_GAME_OVER, [&](stage::events::EventCustom*) { log += "over "; });
    gm->pause();
    EXPECT_EQ(log, "paused over after-nested ");

    gm->backHome();
    EXPECT_TRUE(gm->isOver());
    EXPECT_FALSE(gm->isStarted());
    gm->start();
    EXPECT_TRUE(gm->isStarted());
    EXPECT_FALSE(gm->isOver());
    EXPECT_FALSE(gm->isPaused());

    GameEvent::unregEvent(pause.get());
    log.clear();
    gm->pause();
    EXPECT_EQ(log, "");
}

} // namespace
