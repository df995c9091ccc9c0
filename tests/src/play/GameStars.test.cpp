/*
 * Checks a row of stars as a tree of sprites: how many there are, which of two images each shows
 * and where each stands. The fixture loads the sprite sheet first, and its tests reduce a row to
 * (frame, x) pairs before comparing. The centring offset is plain arithmetic and is tested without
 * the fixture.
 */
#include "play/GameStars.hpp"

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spotdiff::play::GameStars;

class GameStarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::backend::sdl::SdlImageDecoder::install();
        stage::io::FileUtils::getInstance().setAssetRoot(SPOTDIFF_ASSET_ROOT);
        stage::io::FileUtils::getInstance().setSearchPaths({"ui"});
        stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("all_image.plist");
    }

    // (frame, x) of every star, in order.
    static std::vector<std::pair<std::string, float>> row(const GameStars& stars) {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& child : stars.getChildren()) {
            auto* sprite = dynamic_cast<stage::scene::Sprite*>(child.get());
            // A fatal ASSERT needs a function returning void, so a wrong child is only recorded
            // here and enters the row with an empty name.
            EXPECT_NE(sprite, nullptr);
            EXPECT_FLOAT_EQ(child->getPositionY(), 0.f);
            out.emplace_back(sprite ? sprite->getImageName() : "", child->getPositionX());
        }
        return out;
    }

    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(GameStarsTest, LitStarsComeFirstThirtyEightApart) {
    auto stars = GameStars::create(4, 1);
    ASSERT_TRUE(stars);
    // Each star stands at its index times 38, so the fourth is at 3 * 38 = 114.
    const std::vector<std::pair<std::string, float>> expected = {
        {"pic/star.png", 0.f}, {"pic/star2.png", 38.f}, {"pic/star2.png", 76.f}, {"pic/star2.png", 114.f}};
    EXPECT_EQ(row(*stars), expected);
}

TEST_F(GameStarsTest, RedrawingReplacesTheRow) {
    auto stars = GameStars::create(4, 1);
    stars->starsChange(4, 3);
    // A redraw that only appended would leave 12 stars after these calls, not 4.
    stars->starsChange(4, 3);
    const auto shown = row(*stars);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2].first, "pic/star.png");
    EXPECT_EQ(shown[3].first, "pic/star2.png");
}

TEST_F(GameStarsTest, OutOfRangeCountsGiveSaneRows) {
    struct Case {
        int count;
        int lit;
        std::size_t stars;
        std::size_t litStars;
    };
    // A negative count gives an empty row, and the lit number is held between 0 and the count: 9
    // of 3 lights 3, -1 of 3 lights none.
    const Case cases[] = {{0, 0, 0, 0}, {-3, 2, 0, 0}, {3, 9, 3, 3}, {3, -1, 3, 0}, {8, 8, 8, 8}};
    for (const Case& c : cases) {
        auto stars = GameStars::create(c.count, c.lit);
        ASSERT_TRUE(stars);
        const auto shown = row(*stars);
        EXPECT_EQ(shown.size(), c.stars) << c.count << "/" << c.lit;
        std::size_t lit = 0;
        for (const auto& star : shown) {
            lit += star.first == "pic/star.png" ? 1 : 0;
        }
        EXPECT_EQ(lit, c.litStars) << c.count << "/" << c.lit;
    }
}

TEST(GameStarsCentring, OffsetCentresTheRowOnAPoint) {
    // The first star sits this far left of the point the row is centred on.
    EXPECT_FLOAT_EQ(GameStars::centringOffset(2), 19.f);
    // Half the distance from first star to last: (5 - 1) * 38 / 2 = 76.
    EXPECT_FLOAT_EQ(GameStars::centringOffset(5), 76.f);
    EXPECT_FLOAT_EQ(GameStars::centringOffset(7), 114.f);
    EXPECT_FLOAT_EQ(GameStars::centringOffset(8), 133.f);
    EXPECT_FLOAT_EQ(GameStars::centringOffset(1), 0.f);
}

} // namespace
