#include "host/common/PackProgress.hpp"

#include "engine/Engine.hpp"
#include "engine/io/UserDefault.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using spotdiff::host::PackProgress;
using stage::io::UserDefault;

class PackProgressTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::setStoreDirectory(m_data.path().string()); }
    static void setStars(int level, int stars) {
        UserDefault::getInstance().setIntegerForKey("user_data_level_stars_" + std::to_string(level), stars);
    }
    static int stars(int level) {
        return UserDefault::getInstance().getIntegerForKey("user_data_level_stars_" + std::to_string(level),
                                                           -1);
    }

    spotdiff::testing::ScopedTempDir m_data;
    // After the folder, so the store is closed before the folder goes.
    stage::Engine m_engine;
};

// Levels that show the same pictures (an author's copied pair) each keep their own progress, in
// order, also when other levels move around them.
TEST_F(PackProgressTest, LevelsWithTheSamePicturesKeepTheirOwnProgress) {
    PackProgress::follow({{1, "same"}, {2, "same"}, {3, "other"}});
    setStars(1, 1);
    setStars(2, 2);
    setStars(3, 3);
    EXPECT_EQ(PackProgress::follow({{1, "same"}, {2, "same"}, {3, "other"}}), 0);
    EXPECT_EQ(stars(1), 1);
    EXPECT_EQ(stars(2), 2);
    EXPECT_EQ(stars(3), 3);

    // A new level in front: both copies move one place on, each with its own stars.
    PackProgress::follow({{1, "new"}, {2, "same"}, {3, "same"}, {4, "other"}});
    EXPECT_EQ(stars(1), -1);
    EXPECT_EQ(stars(2), 1);
    EXPECT_EQ(stars(3), 2);
    EXPECT_EQ(stars(4), 3);
}

} // namespace
