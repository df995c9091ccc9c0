/*
 * Pins down how UserData maps the player's progress and settings to keys in the store. The first
 * test covers the defaults returned for missing keys, the second the exact key, type and text
 * written by the setters, and the third the launch counter. Values are checked after reopening the
 * store where it matters that they were saved. The key names are a file format: renaming one would
 * lose what players have stored.
 */
#include "data/UserData.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

namespace {

using spotdiff::data::UserData;
using stage::io::UserDefault;

class UserDataTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(UserDataTest, FreshStoreGivesTheDefaults) {
    EXPECT_EQ(UserData::getLevel(), 1);
    EXPECT_EQ(UserData::getToolTime(), 3);
    EXPECT_EQ(UserData::getToolTip(), 3);
    EXPECT_EQ(UserData::getStarNum(1), 0);
    EXPECT_EQ(UserData::getStarNum(60), 0);
    EXPECT_FALSE(UserData::getLevelFinished(5));
    EXPECT_EQ(UserData::getBestScore(), 0);
    EXPECT_TRUE(UserData::getSoundSwitch());
    EXPECT_EQ(UserData::getVideoType(), 0);
    EXPECT_FALSE(UserData::isInGame());
    EXPECT_TRUE(UserData::isFirstFlag());
    EXPECT_EQ(UserData::getGameCount(), 0);
    // Reading never writes.
    EXPECT_TRUE(m_engine.store().store().getAllEntries().empty());
}

TEST_F(UserDataTest, EverySetterWritesItsExactKeyAndType) {
    // The values differ from the defaults checked above, so a setter that wrote nothing could not
    // pass unnoticed. The -1 and 0 show that tool counts are stored as given, without a lower
    // limit.
    UserData::setLevel(12);
    UserData::setToolTime(-1);
    UserData::setToolTip(0);
    UserData::setStarNum(7, 5);
    UserData::setLevelFinished(7, true);
    UserData::setBestScore(41);
    UserData::setSoundSwitch(false);
    UserData::setVideoType(2);
    UserData::setInGame(true);
    UserData::setFirstFlag(false);
    UserData::setFirstNetWork(false);
    UserData::setCanShowPingJia(true);
    UserData::setGameCount(2);
    m_engine.store().reopen();

    using T = UserDefault::Type;
    // The whole list is compared, so an extra key fails the test as well as a missing one. Entries
    // come in byte order of their keys, which puts "CANPINGJIA" before "count", as capitals sort
    // before small letters.
    const std::vector<UserDefault::Entry> expected = {
        {"user_data_best_score", T::Integer, "41"},
        {"user_data_first_network", T::Boolean, "false"},
        {"user_data_game_CANPINGJIA", T::Boolean, "true"},
        {"user_data_game_count", T::Integer, "2"},
        {"user_data_game_firstflag", T::Boolean, "false"},
        {"user_data_game_ingame", T::Boolean, "true"},
        {"user_data_level", T::Integer, "12"},
        {"user_data_level_finish_7", T::Boolean, "true"},
        {"user_data_level_stars_7", T::Integer, "5"},
        {"user_data_sound_switch", T::Boolean, "false"},
        {"user_data_tool_time", T::Integer, "-1"},
        {"user_data_tool_tip", T::Integer, "0"},
        {"user_data_video_type", T::Integer, "2"},
    };
    EXPECT_EQ(m_engine.store().store().getAllEntries(), expected);
    EXPECT_EQ(UserData::getStarNum(7), 5);
    // Level 70 was not written; its 0 shows that the key for level 7 is not mistaken for it.
    EXPECT_EQ(UserData::getStarNum(70), 0);
    EXPECT_TRUE(UserData::getLevelFinished(7));
    EXPECT_EQ(UserData::getLevel(), 12);
    EXPECT_FALSE(UserData::getSoundSwitch());
}

TEST_F(UserDataTest, StartCountGoesOneTwoThreeThenStays) {
    // Reopening after each launch makes the next one count from the saved number. The count runs
    // 1, 2, 3 and then stays at 3.
    for (int expected : {1, 2, 3, 3, 3}) {
        UserData::recordLaunch();
        m_engine.store().reopen();
        EXPECT_EQ(UserData::getGameCount(), expected);
        EXPECT_TRUE(m_engine.store().store().getBoolForKey("user_data_game_CANPINGJIA"));
    }
    // A count written by someone else at the top of the range still lands on the cap.
    UserData::setGameCount(2147483647);
    // Adding one to this count before comparing it with the cap would overflow the int.
    UserData::recordLaunch();
    EXPECT_EQ(UserData::getGameCount(), 3);
}

} // namespace
