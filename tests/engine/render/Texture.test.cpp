/*
 * Checks how Texture holds, gives up and regains its texels, stored as four bytes each with the
 * top row first. A texture made from memory keeps its buffer, while one backed by a file can
 * release it and decode the file again on demand. A deferred texture adds a decode callback that
 * runs at the first need, with the file as fallback when the callback's result does not fit. Tests
 * that go through the shared cache set up a FreshEngine and the fixtures before loading.
 */
#include "engine/render/Texture.hpp"

#include "engine/support/FixtureAssets.hpp"
#include "engine/support/LogCapture.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using stage::Color4B;
using stage::RefPtr;
using stage::render::Texture;

TEST(TextureTest, RejectsPixelBuffersThatDoNotMatchTheSize) {
    struct Case {
        int w, h;
        std::size_t bytes;
        bool ok;
    };
    // A buffer fits when it has width x height x 4 bytes: 2 x 3 x 4 = 24 passes and 23 is one
    // short. A size of 0 x 3 is refused although its 0 bytes agree with that product.
    for (const Case& c : {Case{2, 3, 24, true}, Case{2, 3, 23, false}, Case{0, 3, 0, false},
                          Case{-1, 3, 12, false}, Case{2, 0, 0, false}}) {
        RefPtr<Texture> t = Texture::create(c.w, c.h, std::vector<std::uint8_t>(c.bytes));
        EXPECT_EQ(bool(t), c.ok) << c.w << "x" << c.h << " with " << c.bytes << " bytes";
    }
}

TEST(TextureTest, PixelAtReadsRowsFromTheTop) {
    // Row 0: (1,2,3,4) (5,6,7,8); row 1: (9,..) (13,..)
    std::vector<std::uint8_t> px(16);
    // Byte i holds i + 1, so a texel's values show where it was read: (0, 1) starts at 1 * 8 + 0 *
    // 4 = 8 and therefore reads 9. The same sum for (2, 0) also lands on byte 8, so x has to be
    // checked against the width to get the zero texel.
    for (std::size_t i = 0; i < px.size(); ++i) {
        px[i] = static_cast<std::uint8_t>(i + 1);
    }
    RefPtr<Texture> t = Texture::create(2, 2, px, "name.png", "/root/name.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelAt(1, 0), (Color4B{5, 6, 7, 8}));
    EXPECT_EQ(t->pixelAt(0, 1), (Color4B{9, 10, 11, 12}));
    EXPECT_EQ(t->pixelAt(2, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(t->pitch(), 8);
    EXPECT_EQ(t->name(), "name.png");
    EXPECT_EQ(t->path(), "/root/name.png");
}

TEST(TextureTest, RendererSlotsAreKeptPerOwnerAndReleasedWithTheTexture) {
    RefPtr<Texture> t = Texture::create(1, 1, std::vector<std::uint8_t>(4));
    // The values do not matter; the addresses serve as two distinct owner keys.
    int windowRenderer = 0, screenshotRenderer = 0;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    // A weak_ptr watches the object without keeping it alive, so after a.reset() the texture's
    // slot is the sole owner left.
    std::weak_ptr<int> watchA = a;

    t->setRendererData(&windowRenderer, a);
    t->setRendererData(&screenshotRenderer, b);
    EXPECT_EQ(t->rendererData(&windowRenderer), a);
    EXPECT_EQ(t->rendererData(&screenshotRenderer), b);

    t->clearRendererData(&screenshotRenderer);
    EXPECT_EQ(t->rendererData(&screenshotRenderer), nullptr);
    EXPECT_EQ(t->rendererData(&windowRenderer), a);

    a.reset();
    EXPECT_FALSE(watchA.expired()) << "the texture holds the renderer's copy";
    t.reset();
    EXPECT_TRUE(watchA.expired()) << "the copy goes with the texture";
}

TEST(TextureTest, ReleasedPixelsOfAFileAreDecodedAgainAndMemoryTexturesKeepTheirs) {
    const spotdiff::testing::FreshEngine engine;
    stage::test_support::useFixtureAssets("tests/engine/render/fixtures");
    auto& cache = stage::render::TextureCache::getInstance();
    struct Case {
        const char* file;
        bool opaque;
    };
    for (const Case& c : {Case{"pixels4x2.png", false}, Case{"redblue8x8.jpg", true}}) {
        RefPtr<Texture> t = cache.addImage(c.file);
        ASSERT_TRUE(t) << c.file;
        EXPECT_EQ(t->isOpaque(), c.opaque) << c.file;
        const std::vector<std::uint8_t> before = t->pixels();
        t->releasePixels();
        EXPECT_FALSE(t->hasPixels()) << c.file;
        std::vector<std::uint8_t> scratch;
        const auto again = t->readPixels(scratch);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), before.begin(), before.end())) << c.file;
        // Row 1 starts after width texels, so this is (8 + 1) * 4 = 36 for the picture 8 wide and
        // 20 for the one 4 wide.
        const std::size_t at = (static_cast<std::size_t>(t->width()) + 1) * 4; // texel (1, 1)
        EXPECT_EQ(t->pixelAt(1, 1), (Color4B{before[at], before[at + 1], before[at + 2], before[at + 3]}))
            << c.file;
    }
    cache.removeAllTextures();

    // This texture has no path to decode from, so releasePixels() must leave its texels in place.
    // The alpha of 4 makes it not opaque.
    RefPtr<Texture> made = Texture::create(1, 1, {1, 2, 3, 4}, "made");
    made->releasePixels();
    EXPECT_TRUE(made->hasPixels());
    EXPECT_FALSE(made->isOpaque());
    EXPECT_EQ(made->pixelAt(0, 0), (Color4B{1, 2, 3, 4}));
}

TEST(TextureTest, AReleasedTextureWhoseFileIsGoneGivesNoPixelsAndSaysSo) {
    const spotdiff::testing::FreshEngine engine;
    const auto dir = std::filesystem::temp_directory_path() / "spotdiff-texture-gone";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(SPOTDIFF_SOURCE_DIR) +
                                   "/tests/engine/render/fixtures/redblue8x8.jpg",
                               dir / "gone.jpg", std::filesystem::copy_options::overwrite_existing);
    stage::test_support::useFixtureAssets("tests/engine/render/fixtures");
    stage::io::FileUtils::getInstance().setAssetRoot(dir.string());
    RefPtr<Texture> t = stage::render::TextureCache::getInstance().addImage("gone.jpg");
    ASSERT_TRUE(t);
    // Releasing first and deleting the file afterwards leaves neither a buffer nor a source, so
    // the next read has to fail.
    t->releasePixels();
    std::filesystem::remove_all(dir);
    stage::test_support::LogCapture log;
    std::vector<std::uint8_t> scratch;
    EXPECT_TRUE(t->readPixels(scratch).empty());
    EXPECT_EQ(t->pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("gone.jpg"), std::string::npos) << log.lines().front();
}

TEST(TextureTest, ADeferredTextureHasItsSizeAtOnceAndItsTexelsWhenFirstNeeded) {
    const spotdiff::testing::FreshEngine engine;
    stage::test_support::useFixtureAssets("tests/engine/render/fixtures");
    const RefPtr<Texture> direct = stage::render::TextureCache::getInstance().addImage("redblue8x8.jpg");
    ASSERT_TRUE(direct);
    const std::vector<std::uint8_t> texels = direct->pixels();
    const std::string path = direct->path();
    // direct keeps its own reference, so it stays usable for the comparison near the end of the
    // test.
    stage::render::TextureCache::getInstance().removeAllTextures();

    struct Case {
        const char* what;
        std::vector<std::uint8_t> given;
        bool keeps;
    };
    // An 8 x 8 texture needs 8 x 8 x 4 = 256 bytes, so a result of 12 bytes must be turned down.
    const std::vector<Case> cases = {
        {"the decode's texels", texels, true},
        {"a decode of another size", std::vector<std::uint8_t>(12, 255), false},
        {"a failed decode", {}, false},
    };
    for (const Case& c : cases) {
        int calls = 0;
        RefPtr<Texture> t = Texture::createDeferred(
            8, 8,
            [&] {
                ++calls;
                return c.given;
            },
            "redblue8x8.jpg", path);
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->width(), 8) << c.what;
        EXPECT_EQ(calls, 0) << c.what << ": nothing waits for the texels before they are needed";
        // This question needs the texels, so it runs the callback; isOpaque() then uses the
        // outcome, good or bad, without a second call.
        EXPECT_EQ(t->hasPixels(), c.keeps) << c.what;
        EXPECT_EQ(t->isOpaque(), c.keeps) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
        // A failed or wrong decode leaves the file to be decoded again.
        std::vector<std::uint8_t> scratch;
        const auto px = t->readPixels(scratch);
        EXPECT_TRUE(std::equal(px.begin(), px.end(), texels.begin(), texels.end())) << c.what;
    }

    int calls = 0;
    RefPtr<Texture> released = Texture::createDeferred(
        8, 8,
        [&] {
            ++calls;
            return texels;
        },
        "redblue8x8.jpg", path);
    released->releasePixels();
    EXPECT_EQ(released->pixelAt(0, 0), direct->pixelAt(0, 0));
    EXPECT_EQ(calls, 0) << "a released texture decodes its file instead";
    // With an empty path there is no file to fall back on, and creation gives null even though a
    // callback is supplied.
    EXPECT_FALSE(Texture::createDeferred(
        8, 8, [] { return std::vector<std::uint8_t>{}; }, "x.png", ""));
}

} // namespace
