/*
 * Checks that the game's shared objects live and die with one Services object. Their getInstance()
 * accessors return its members, a new Services starts from stored values alone, and using an
 * accessor with none live, or creating a second, aborts. Tests therefore have to end one Services
 * before they start the next.
 */
#include "services/Services.hpp"

#include "data/UserData.hpp"
#include "platform/Advertisement.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using spotdiff::Services;
using spotdiff::core::GameManager;
using spotdiff::data::DataCenter;
using spotdiff::data::GameData;
using spotdiff::data::LevelData;
using spotdiff::data::UserData;
using spotdiff::platform::AdClock;
using spotdiff::platform::SoundManager;

class ServicesTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(ServicesTest, EachAccessorReturnsTheMemberOfTheLiveServices) {
    Services services;
    EXPECT_EQ(GameManager::getInstance(), &services.gameManager());
    EXPECT_EQ(DataCenter::getInstance(), &services.dataCenter());
    EXPECT_EQ(GameData::getInstance(), &services.gameData());
    EXPECT_EQ(LevelData::getInstance(), &services.levelData());
    EXPECT_EQ(SoundManager::getInstance(), &services.soundManager());
    EXPECT_EQ(AdClock::getInstance(), &services.adClock());
}

// What one launch leaves behind in memory is gone with its services; what it stored is read back.
TEST_F(ServicesTest, AFreshServicesStartsFromTheStoreAlone) {
    // The optional lets the test end one launch with reset() and begin another with emplace()
    // inside the same process.
    std::optional<Services> services;
    services.emplace();
    EXPECT_EQ(GameData::getInstance()->getToolTip(), 3);
    GameManager::getInstance()->start();
    GameManager::getInstance()->pause();
    GameData::getInstance()->setLevel(7);
    // Starts at 3, so 1 is left; the second launch must read that 1 back from the store.
    GameData::getInstance()->toolTipChange(-2);
    SoundManager::getInstance()->setSoundSwitch(false, 1);
    LevelData::getInstance()->parseJsonString(R"([{"level":1,"pic_id":1,"pos1_x":1,"pos1_y":2}])");
    ASSERT_TRUE(spotdiff::platform::Advertisement::showPacedIntersAd());
    // A request time other than zero is needed here, or the zero expected after the restart would
    // prove nothing.
    ASSERT_NE(AdClock::getInstance()->lastRequest(), 0);

    services.reset();
    // Written while no services are live, so the 9 seen later can only have come from the store.
    UserData::setToolTime(9);
    services.emplace();
    const GameManager& game = *GameManager::getInstance();
    EXPECT_FALSE(game.isStarted());
    EXPECT_FALSE(game.isPaused());
    EXPECT_FALSE(game.isOver());
    EXPECT_EQ(GameData::getInstance()->getLevel(), 7);
    EXPECT_EQ(GameData::getInstance()->getToolTip(), 1);
    EXPECT_EQ(GameData::getInstance()->getToolTime(), 9);
    EXPECT_FALSE(SoundManager::getInstance()->isSoundOpened());
    // Parsed level data is held in memory only, so unlike the level and the tips it does not come
    // back.
    EXPECT_TRUE(LevelData::getInstance()->getLevelData().empty());
    EXPECT_EQ(AdClock::getInstance()->lastRequest(), 0);
}

TEST_F(ServicesTest, AnAccessorWithoutLiveServicesAbortsNamingItself) {
    const struct {
        const char* accessor;
        std::function<void()> call;
    } cases[] = {
        {"GameManager::getInstance\\(\\)", [] { GameManager::getInstance(); }},
        {"DataCenter::getInstance\\(\\)", [] { DataCenter::getInstance(); }},
        {"GameData::getInstance\\(\\)", [] { GameData::getInstance(); }},
        {"LevelData::getInstance\\(\\)", [] { LevelData::getInstance(); }},
        {"SoundManager::getInstance\\(\\)", [] { SoundManager::getInstance(); }},
        {"AdClock::getInstance\\(\\)", [] { AdClock::getInstance(); }},
    };
    // Before any services, and after one has gone: nothing outlives its services.
    { Services gone; }
    for (const auto& c : cases) {
        // The expected text is a regular expression, which is why the accessor names escape their
        // parentheses. Each call dies in a child process, so the loop can go on to the next case.
        EXPECT_DEATH(c.call(), std::string(c.accessor) + " called while no spotdiff::Services is live")
            << c.accessor;
    }
}

TEST_F(ServicesTest, ASecondLiveServicesAborts) {
    Services first;
    EXPECT_DEATH(Services second, "a second spotdiff::Services was created while one is live");
    // The abort happened in the child process; here the first Services is still the live one.
    EXPECT_EQ(GameManager::getInstance(), &first.gameManager());
}

} // namespace
