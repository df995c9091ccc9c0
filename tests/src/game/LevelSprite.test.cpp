/*
 * Checks how LevelSprite turns a picture id and a location into an image name, loads that image
 * and swaps it later. The name test needs no engine setup, while the fixture tests read real
 * pictures from the asset folder. A picture that cannot be loaded still yields a sprite, so
 * callers have to look at the texture to tell.
 */
#include "game/LevelSprite.hpp"

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace {

using spotdiff::game::LevelSprite;
using Location = LevelSprite::Location;

class LevelSpriteTest : public ::testing::Test {
protected:
    // Runs once before the first test of this suite. The decoder and the paths are global, so they
    // remain set for the tests that follow.
    static void SetUpTestSuite() {
        stage::backend::sdl::SdlImageDecoder::install();
        stage::io::FileUtils::getInstance().setAssetRoot(SPOTDIFF_ASSET_ROOT);
        stage::io::FileUtils::getInstance().setSearchPaths({"pic"});
    }
};

TEST(LevelSpriteName, BuildsTheFileNameOfEachPictureOfAPair) {
    struct Case {
        int picId;
        Location location;
        const char* name;
    };
    // The id is printed with its sign, hence the two dashes for INT_MIN. That name has 18
    // characters, or 19 with the closing zero, so it just fits in 20 bytes.
    const Case cases[] = {
        {7, Location::TOP, "1-7.jpg"},
        {7, Location::BOTTOM, "1-7a.jpg"},
        {12, Location::BOTTOM, "1-12a.jpg"},
        {0, Location::TOP, "1-0.jpg"},
        // The longest ids still fit the 20-byte buffer whole.
        {INT_MAX, Location::BOTTOM, "1-2147483647a.jpg"},
        {INT_MIN, Location::BOTTOM, "1--2147483648a.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelSprite::fileName(c.picId, c.location), c.name) << c.picId;
    }
}

TEST_F(LevelSpriteTest, LoadsThePictureOfTheIdAndIgnoresTheLevel) {
    auto top = LevelSprite::create(1, 7, Location::TOP);
    auto sameId = LevelSprite::create(42, 7, Location::TOP);
    auto bottom = LevelSprite::create(1, 7, Location::BOTTOM);
    ASSERT_TRUE(top && sameId && bottom);
    ASSERT_NE(top->getTexture(), nullptr);
    EXPECT_EQ(top->getImageName(), "1-7.jpg");
    EXPECT_EQ(bottom->getImageName(), "1-7a.jpg");
    // The same texture pointer for levels 1 and 42 shows that the level plays no part in the
    // choice and that the two sprites share one loaded image.
    EXPECT_EQ(top->getTexture(), sameId->getTexture());
    EXPECT_EQ(top->getContentSize(), (stage::Size{LevelSprite::kWidth, LevelSprite::kHeight}));
}

TEST_F(LevelSpriteTest, ChangingThePictureKeepsPlaceAndChildren) {
    auto parent = stage::scene::Node::create();
    auto sprite = LevelSprite::create(1, 3, Location::TOP);
    parent->addChild(sprite.get());
    sprite->setPosition(10.f, 20.f);
    sprite->setScale(0.5f, 0.75f);
    // The temporary pointer is gone after this line, so the sprite itself must keep the child
    // alive for the count below.
    sprite->addChild(stage::scene::Node::create().get());

    // The picture is replaced within the same sprite, so the position, scale, parent and children
    // set above must survive.
    sprite->setLevelPic(2, 9, Location::BOTTOM);
    EXPECT_EQ(sprite->getImageName(), "1-9a.jpg");
    EXPECT_EQ(sprite->getPosition(), (stage::Vec2{10.f, 20.f}));
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.75f);
    EXPECT_EQ(sprite->getParent(), parent.get());
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
}

TEST_F(LevelSpriteTest, AMissingPictureLeavesASpriteWithoutOne) {
    auto sprite = LevelSprite::create(1, 999, Location::TOP);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    auto empty = LevelSprite::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

} // namespace
