/*
 * Checks that a sprite's picture can be decoded on another thread before it is needed. start()
 * begins the decode and puts a new texture in the texture cache, take() gives the decoded texture
 * to the sprite, and drop() abandons it. The watched decoder records the thread of each decode,
 * which lets the tests count decodes and tell where they ran.
 */
#include "screens/PictureAhead.hpp"

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/FreshEngine.hpp"
#include "support/WatchedDecoder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using spotdiff::screens::PictureAhead;
using spotdiff::testing::WatchedDecoder;

// A screen's background set up from its layout but never drawn: its picture is still undecoded.
class PictureAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<WatchedDecoder>();
        // The raw pointer is taken before ownership moves into setCurrent(), since the tests still
        // need to read the decoder's records. Installing it ahead of the sprite makes it the
        // decoder that picture will use.
        m_decoder = owned.get();
        stage::render::ImageDecoder::setCurrent(std::move(owned));
        stage::io::FileUtils::getInstance().setAssetRoot(SPOTDIFF_ASSET_ROOT);
        stage::io::FileUtils::getInstance().setSearchPaths({"ui"});
        m_bg = stage::scene::Sprite::create("level_bg.png");
        ASSERT_TRUE(m_bg && m_bg->getTexture());
        // The tests depend on a pending decode: for a picture already decoded, start() does
        // nothing.
        ASSERT_TRUE(m_bg->getTexture()->isDecodePending());
        m_ahead.setSprite(m_bg.get());
    }
    // Waits until `count` decodes began; a bound on the wait, not a measure.
    void waitForDecodes(std::size_t count) const {
        // Gives up after 500 sleeps of 10 ms, about five seconds, and returns without failing; the
        // caller's check on the count reports a decode that never began.
        for (int i = 0; i < 500 && m_decoder->threads().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Declared first, so it is built before the sprite and the object under test and destroyed
    // after them.
    spotdiff::testing::FreshEngine m_engine;
    const WatchedDecoder* m_decoder = nullptr;
    stage::RefPtr<stage::scene::Sprite> m_bg;
    PictureAhead m_ahead;
};

TEST_F(PictureAheadTest, DecodesOffThisThreadAndTheSpriteShowsItDecoded) {
    m_ahead.start();
    ASSERT_TRUE(m_ahead.isStarted());
    waitForDecodes(1);
    ASSERT_EQ(m_decoder->threads().size(), 1u) << "the picture decodes ahead";
    EXPECT_NE(m_decoder->threads()[0], std::this_thread::get_id());

    // Noted before the swap, because replacing the texture must not resize the sprite and so shift
    // the layout.
    const stage::Size before = m_bg->getContentSize();
    m_ahead.take();
    EXPECT_FALSE(m_ahead.isStarted());
    ASSERT_TRUE(m_bg->getTexture());
    EXPECT_TRUE(m_bg->getTexture()->hasPixels());
    EXPECT_EQ(m_bg->getContentSize().width, before.width);
    EXPECT_EQ(m_bg->getContentSize().height, before.height);
    // The cache hands out the decoded picture from now on, and nothing decodes again.
    EXPECT_EQ(stage::render::TextureCache::getInstance().addImage("level_bg.png").get(), m_bg->getTexture());
    m_ahead.start();
    EXPECT_FALSE(m_ahead.isStarted()) << "a decoded picture is not decoded ahead again";
    EXPECT_EQ(m_decoder->threads().size(), 1u);
}

TEST_F(PictureAheadTest, DroppedTheSpriteKeepsItsPictureAndTheCacheLetsGo) {
    const stage::render::Texture* undecoded = m_bg->getTexture();
    m_ahead.start();
    // start() must have put its texture in the cache by the time it returns. The reference held
    // here keeps that texture alive past the drop, so its address cannot be reused and confuse the
    // comparison below.
    const stage::RefPtr<stage::render::Texture> started =
        stage::render::TextureCache::getInstance().getTextureForKey("level_bg.png");
    ASSERT_TRUE(started);
    m_ahead.drop();
    EXPECT_FALSE(m_ahead.isStarted());
    // The sprite must still hold the very texture it had before start(), so it can be drawn as if
    // nothing had been started.
    EXPECT_EQ(m_bg->getTexture(), undecoded);
    EXPECT_NE(stage::render::TextureCache::getInstance().getTextureForKey("level_bg.png").get(),
              started.get());
    // A take after the drop has nothing to give.
    m_ahead.take();
    EXPECT_EQ(m_bg->getTexture(), undecoded);
}

} // namespace
