/*
 * Checks how GameData loads the level and the two tool counts, and how it keeps them in step with
 * UserData. A new object takes its values from the store and writes defaults for a store without
 * them. The setters and the two change methods update both the object and the stored value, and
 * the change methods then throw an event. The fixture gives each test an engine with its own
 * store.
 */
#include "data/GameData.hpp"
#include "core/GameEvent.hpp"
#include "data/UserData.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using spotdiff::data::GameData;
using spotdiff::data::UserData;

class GameDataTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(GameDataTest, FirstRunWritesTheDefaultsBack) {
    // The key must be missing at this point, otherwise the 1 read after the reopen could be an
    // older value rather than a default written by this run.
    EXPECT_FALSE(m_engine.store().store().hasKey("user_data_level"));
    GameData first;
    GameData* data = &first;
    EXPECT_EQ(data->getToolTime(), 3);
    EXPECT_EQ(data->getToolTip(), 3);
    EXPECT_EQ(data->getLevel(), 1);
    m_engine.store().reopen();
    EXPECT_EQ(m_engine.store().store().getIntegerForKey("user_data_tool_time"), 3);
    EXPECT_EQ(m_engine.store().store().getIntegerForKey("user_data_tool_tip"), 3);
    EXPECT_EQ(m_engine.store().store().getIntegerForKey("user_data_level"), 1);

    // A later start reads what was stored, wrapping a stored level above 60 too.
    UserData::setToolTip(-4);
    // This goes round GameData::setLevel, so the 75 has to be dealt with when the next object
    // loads it. The checks expect 1 in that object and in UserData.
    UserData::setLevel(75);
    const GameData later;
    EXPECT_EQ(later.getToolTip(), -4);
    EXPECT_EQ(later.getLevel(), 1);
    EXPECT_EQ(UserData::getLevel(), 1);
}

TEST_F(GameDataTest, LevelWrapsAboveSixtyOnly) {
    GameData game;
    GameData* data = &game;
    const struct {
        int set, expected;
    } cases[] = {{61, 1},
                 {60, 60},
                 {2, 2},
                 {1000, 1},
                 {0, 0},
                 {-5, -5},
                 {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}};
    for (const auto& c : cases) {
        data->setLevel(c.set);
        EXPECT_EQ(data->getLevel(), c.expected) << c.set;
        EXPECT_EQ(UserData::getLevel(), c.expected) << c.set;
    }
    data->setLevel(60);
    data->setLevel(data->getLevel() + 1);
    EXPECT_EQ(data->getLevel(), 1);
}

TEST_F(GameDataTest, ToolChangesStoreThenThrowTheEvent) {
    GameData game;
    GameData* data = &game;
    data->setToolTip(0);
    // The listener copies the stored count while the event is running. Finding -1 there, not the
    // earlier 0, proves that the store is written before the event is thrown.
    std::vector<int> storedAtEvent;
    auto listener = spotdiff::core::GameEvent::regEvent(spotdiff::core::EVENT_GAME_TOOL_CHANGE,
                                                        [&](stage::events::EventCustom* e) {
                                                            EXPECT_EQ(e->getUserData(), nullptr);
                                                            storedAtEvent.push_back(UserData::getToolTip());
                                                        });
    data->toolTipChange(-1);
    EXPECT_EQ(data->getToolTip(), -1);
    EXPECT_EQ(storedAtEvent, (std::vector<int>{-1}));

    data->toolTimeChange(2);
    EXPECT_EQ(data->getToolTime(), 5);
    EXPECT_EQ(UserData::getToolTime(), 5);
    EXPECT_EQ(storedAtEvent.size(), 2u);

    // Adding to the largest int stays at that value; a plain addition would overflow, which is
    // undefined for a signed int.
    data->setToolTime(std::numeric_limits<int>::max());
    data->toolTimeChange(1);
    EXPECT_EQ(data->getToolTime(), std::numeric_limits<int>::max());
    // The listener refers to a local vector, so it has to be removed before the test returns.
    spotdiff::core::GameEvent::unregEvent(listener.get());
}

} // namespace
