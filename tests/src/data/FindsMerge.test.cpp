#include "data/FindsMerge.hpp"

#include "data/DataCenter.hpp"
#include "data/UserData.hpp"
#include "engine/io/UserDefault.hpp"
#include "support/FaultVfs.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

namespace {

using spotdiff::data::DataCenter;
using spotdiff::data::UserData;
using stage::io::UserDefault;

std::string text(const char* key) {
    return UserDefault::getInstance().getStringForKey(key);
}

// Two copies of the game on one folder: this one falls back to memory during a long lock and finds
// (30, 40) there; meanwhile the other finds (50, 60) in the file. When this copy writes back, both
// finds are kept, and the stars count them.
TEST(FindsMerge, FindsKeptDuringABusyLockMeetTheOtherCopysInTheFile) {
    // The store's connections go through the VFS: it must outlive them.
    spotdiff::testing::FaultVfs vfs;
    spotdiff::testing::FreshEngine engine;
    spotdiff::testing::TempStore& temp = engine.store();
    spotdiff::data::FindsMerge::install();
    DataCenter centre;
    auto* lists = &centre;
    lists->setValueVectorForKey({10.f}, "user_pos_found_x_5");
    lists->setValueVectorForKey({20.f}, "user_pos_found_y_5");
    UserData::setStarNum(5, 1);
    const std::string file = UserDefault::getInstance().getStorePath();

    vfs.holdLockFor(10.0);
    {
        const UserDefault::Batch find;
        lists->setValueVectorForKey({10.f, 30.f}, "user_pos_found_x_5");
        lists->setValueVectorForKey({20.f, 40.f}, "user_pos_found_y_5");
        UserData::setStarNum(5, 2);
    }
    ASSERT_TRUE(UserDefault::getInstance().isSavingPaused());
    vfs.clear();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "UPDATE user_default SET value = '10.0000000|50.0000000' WHERE key = 'user_pos_found_x_5';"
                           "UPDATE user_default SET value = '20.0000000|60.0000000' WHERE key = 'user_pos_found_y_5';"
                           "UPDATE user_default SET value = 2 WHERE key = 'user_data_level_stars_5';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    UserDefault::setRetryInterval(std::chrono::milliseconds(0));
    UserDefault::getInstance().setIntegerForKey("launches", 1);
    ASSERT_FALSE(UserDefault::getInstance().isSavingPaused());
    temp.reopen();
    EXPECT_EQ(text("user_pos_found_x_5"), "10.0000000|50.0000000|30.0000000");
    EXPECT_EQ(text("user_pos_found_y_5"), "20.0000000|60.0000000|40.0000000");
    EXPECT_EQ(UserData::getStarNum(5), 3);
}

} // namespace
