#include "app/AppDelegate.hpp"

#include "engine/io/UserDefault.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using spotdiff::app::AppDelegate;

TEST(AppDelegate, DesignSizeKeepsTheFrameAspectAndShowsTheWholeDesignArea) {
    struct Case {
        float w, h;
        float expectW, expectH;
    };
    const Case cases[] = {
        {750, 1334, 750, 1334},       // exactly the design size: s = 1
        {1500, 2668, 750, 1334},      // twice the design size: s = 0.5
        {1080, 1920, 750.375f, 1334}, // 16:9 phone: height exact, width widened
        {768, 1024, 1000.5f, 1334},   // pad
        {1000, 1500, 889.33f, 1334},  // the class between phone and pad
        {1125, 2436, 750, 1624},      // tall phone: width exact, height above 1334
    };
    for (const Case& c : cases) {
        const stage::Size s = AppDelegate::designSizeForFrame({c.w, c.h});
        EXPECT_NEAR(s.width, c.expectW, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.height, c.expectH, 0.01f) << c.w << "x" << c.h;
        EXPECT_TRUE(s.width >= 750.f - 1e-3f && s.height >= 1334.f - 1e-3f);
        EXPECT_NEAR(s.width / s.height, c.w / c.h, 1e-4f);
    }
}

// Going to the background closes the store: its main file alone then holds every value, so a
// kill in the background or a copy of that file loses nothing.
TEST(AppDelegate, GoingToTheBackgroundLeavesTheStoreInItsMainFile) {
    namespace fs = std::filesystem;
    spotdiff::testing::FreshEngine engine;
    spotdiff::testing::TempStore& temp = engine.store();
    temp.store().setIntegerForKey("user_data_level_stars_1", 3);
    const fs::path file = temp.store().getStorePath();
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);

    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(fs::exists(file.string() + "-wal") && fs::file_size(file.string() + "-wal") > 0);
    const fs::path copy = file.parent_path().parent_path() / "copy";
    fs::create_directories(copy);
    fs::copy_file(file, copy / stage::io::UserDefault::kFileName);
    stage::io::UserDefault::setStoreDirectory(copy.string());
    EXPECT_EQ(temp.store().getIntegerForKey("user_data_level_stars_1"), 3);
}

} // namespace
