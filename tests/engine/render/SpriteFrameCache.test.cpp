/*
 * Loads fixture atlases through the shared SpriteFrameCache and checks which frames can then be
 * found by name. A load registers the good frames over one shared texture, and removal by file
 * takes back what that load added. Lookups that find no frame fall back to a plain image file, and
 * failed loads must leave the file marked as not loaded.
 */
#include "engine/render/SpriteFrameCache.hpp"

#include "engine/render/TextureCache.hpp"
#include "engine/support/FixtureAssets.hpp"
#include "engine/support/LogCapture.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

namespace {

using stage::Color4B;
using stage::Rect;
using stage::RefPtr;
using stage::render::SpriteFrame;
using stage::render::SpriteFrameCache;
using stage::render::TextureCache;

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // Declared before frames, so it is constructed before getInstance() runs for the reference
    // below, and it outlives the RefPtrs local to a test body.
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override { stage::test_support::useFixtureAssets("tests/engine/render/fixtures"); }
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, LoadsTheGoodFramesOfAnAtlasAndLogsTheOneOutsideItsImage) {
    stage::test_support::LogCapture log;
    // One frame outside the image does not fail the load: the call still returns true.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(log.count({"sheet.plist", "pic/outside.png"}), 1);

    RefPtr<SpriteFrame> red = frames.getSpriteFrameByName("pic/red.png");
    RefPtr<SpriteFrame> blue = frames.getSpriteFrameByName("pic/blue.png");
    ASSERT_TRUE(red && blue);
    EXPECT_FALSE(frames.getSpriteFrameByName("pic/outside.png"));
    EXPECT_EQ(blue->getRect(), Rect(8, 2, 8, 6));
    EXPECT_EQ(blue->getName(), "pic/blue.png");
    EXPECT_EQ(red->getTexture(), blue->getTexture());
    // The rectangle's texels are the ones the sheet has there.
    EXPECT_EQ(blue->getTexture()->pixelAt(8, 2), (Color4B{0, 0, 255, 255}));

    // The frames hold the sheet: dropping unused textures keeps it.
    EXPECT_EQ(TextureCache::getInstance().removeUnusedTextures(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemovingAFileDropsItsFramesButNotOnesAddedSince) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    // The replacement takes over the name pic/blue.png but did not come from the file, so removal
    // cannot go by name alone.
    RefPtr<SpriteFrame> replacement = SpriteFrame::create(
        frames.getSpriteFrameByName("pic/red.png")->getTextureRef(), {0, 0, 1, 1}, "pic/blue.png");
    frames.addSpriteFrame(replacement, "pic/blue.png");

    frames.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(frames.getSpriteFrameByName("pic/red.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("pic/blue.png"), replacement);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("sheet.plist"));
}

TEST_F(SpriteFrameCacheTest, BrokenAtlasFilesLoadNothingAndNameTheFile) {
    for (const char* name : {"absent.plist", "truncated.plist", "lost_sheet.plist"}) {
        stage::test_support::LogCapture log;
        EXPECT_FALSE(frames.addSpriteFramesWithFile(name)) << name;
        EXPECT_GE(log.count({name}), 1) << name;
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(name)) << name;
    }
    EXPECT_FALSE(frames.getSpriteFrameByName("a.png"));
}

TEST_F(SpriteFrameCacheTest, FindFrameOrImagePrefersFramesThenFiles) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(frames.findFrameOrImage("pic/red.png"), frames.getSpriteFrameByName("pic/red.png"));

    // With no frame of that name, the image file itself becomes a frame covering its full 4 x 2
    // texels, named after the file.
    RefPtr<SpriteFrame> file = frames.findFrameOrImage("pixels4x2.png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(file->getName(), "pixels4x2.png");

    // Capture starts after the lookups that succeed, so the count covers the failed one alone.
    stage::test_support::LogCapture log;
    EXPECT_FALSE(frames.findFrameOrImage("nowhere.png"));
    EXPECT_EQ(log.count({"nowhere.png"}), 1);
}

} // namespace
