/*
 * Exercises the shared TextureCache from file name to texture: direct loads, reuse by name,
 * removal of unused entries, and prefetches decoded by worker threads. A prefetch makes no texture
 * by itself; a later addImage takes its result, waits for a worker that is busy with it, or
 * decodes it on the calling thread when no worker has begun. Failures surface as a null texture or
 * as missing texels, with a log line naming the file. GatedDecoder holds the workers back so that
 * a test controls when their decodes finish.
 */
#include "engine/render/TextureCache.hpp"

#include "engine/render/ImageDecoder.hpp"
#include "engine/support/FixtureAssets.hpp"
#include "engine/support/LogCapture.hpp"
#include "support/FreshEngine.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

using stage::Color4B;
using stage::RefPtr;
using stage::render::Texture;
using stage::render::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override { stage::test_support::useFixtureAssets("tests/engine/render/fixtures"); }
    TextureCache& cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, DecodesAFileOnceWithRowsTopFirstAndStraightAlpha) {
    RefPtr<Texture> t = cache.addImage("pixels4x2.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    // Premultiplied alpha would turn this half-transparent white into about (128, 128, 128, 128).
    EXPECT_EQ(t->pixelAt(3, 0), (Color4B{255, 255, 255, 128}));
    EXPECT_EQ(t->pixelAt(1, 1), (Color4B{255, 255, 0, 255}));
    EXPECT_EQ(t->name(), "pixels4x2.png");
    EXPECT_NE(t->path().find("fixtures/pixels4x2.png"), std::string::npos);

    EXPECT_EQ(cache.addImage("pixels4x2.png"), t);
    EXPECT_EQ(cache.getTextureForKey("pixels4x2.png"), t);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, BadFilesGiveNullAndOneLineNamingTheFile) {
    // The last name leads back to a fixture that exists, so it must be refused for its way out
    // through the parent directory and not for being absent.
    for (const char* name : {"absent.png", "not_an_image.png", "../fixtures/pixels4x2.png"}) {
        stage::test_support::LogCapture log;
        EXPECT_FALSE(cache.addImage(name)) << name;
        EXPECT_EQ(log.count({name}), 1) << name;
    }
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, WithoutADecoderNothingLoads) {
    stage::render::ImageDecoder::setCurrent(nullptr);
    stage::test_support::LogCapture log;
    EXPECT_FALSE(cache.addImage("pixels4x2.png"));
    EXPECT_EQ(log.count({"decoder", "pixels4x2.png"}), 1);
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyTexturesNoOneElseHolds) {
    RefPtr<Texture> held = cache.addImage("pixels4x2.png");
    // The temporary RefPtr ends with this statement, which leaves the cache as the one holder. The
    // raw pointer is tested for null and not followed afterwards, since removeUnusedTextures()
    // frees the texture.
    const Texture* dropped = cache.addImage("sheet16x8.png").get();
    ASSERT_TRUE(held && dropped);

    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureForKey("pixels4x2.png"), held);
    EXPECT_FALSE(cache.getTextureForKey("sheet16x8.png"));
    // A texture still held keeps its pixels and stays cached on the next call too.
    EXPECT_EQ(cache.removeUnusedTextures(), 0u);
    EXPECT_EQ(held->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));

    held.reset();
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, PrefetchedPicturesComeOutAsLoadedOnesAndBadOnesAreReportedWhenAskedFor) {
    const std::vector<std::string> names = {"pixels4x2.png",    "redblue8x8.jpg", "sheet16x8.png",
                                            "not_an_image.png", "absent.png",     "pixels4x2.png"};
    std::vector<std::vector<std::uint8_t>> direct;
    for (const std::string& name : names) {
        RefPtr<Texture> t = cache.addImage(name);
        // An empty vector stands for a failed load; the second pass uses it to expect a null
        // texture and one log line.
        direct.push_back(t ? t->pixels() : std::vector<std::uint8_t>{});
    }
    // Without this the second pass would be answered from the cache and the prefetched results
    // would go untested.
    cache.removeAllTextures();

    cache.prefetch(names);
    EXPECT_EQ(cache.getTextureCount(), 0u) << "nothing is a texture before it is asked for";
    for (std::size_t i = 0; i < names.size(); ++i) {
        stage::test_support::LogCapture log;
        RefPtr<Texture> t = cache.addImage(names[i]);
        EXPECT_EQ(t ? t->pixels() : std::vector<std::uint8_t>{}, direct[i]) << names[i];
        EXPECT_EQ(log.count({names[i]}), direct[i].empty() ? 1 : 0) << names[i];
    }
    EXPECT_EQ(cache.getTextureCount(), 3u);

    // Prefetches nobody takes are dropped with the textures, waited for first.
    cache.removeAllTextures();
    cache.prefetch(names);
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_TRUE(cache.addImage("sheet16x8.png"));
}

// Decodes through the installed decoder, but on any thread other than the one that made it only once
// the gate opens (or after a few seconds, so that a fault shows as a failure rather than a hang).
class GatedDecoder final : public stage::render::ImageDecoder {
public:
    explicit GatedDecoder(std::shared_ptr<const ImageDecoder> inner) : m_inner(std::move(inner)) {}
    std::optional<stage::render::DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                                      std::string& error) const override {
        // The thread that built the decoder passes straight through, so the test thread cannot
        // block itself on its own closed gate.
        if (std::this_thread::get_id() != m_owner) {
            std::unique_lock<std::mutex> lock(m_lock);
            // The wait gives up the lock while sleeping and tests m_open before sleeping and after
            // waking, so a gate opened earlier or a spurious wake-up does no harm. After five
            // seconds the timeout is noted and decoding goes on.
            if (!m_opened.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; })) {
                m_timedOut = true;
            }
        }
        return m_inner->decode(bytes, error);
    }
    void open() const {
        {
            // Setting the flag under the lock keeps a waiter from missing the change between its
            // test of m_open and going to sleep.
            const std::lock_guard<std::mutex> lock(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }
    // Whether a decode gave up waiting for the gate.
    bool timedOut() const {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_timedOut;
    }

private:
    std::shared_ptr<const ImageDecoder> m_inner;
    std::thread::id m_owner = std::this_thread::get_id();
    mutable std::mutex m_lock;
    mutable std::condition_variable m_opened;
    mutable bool m_open = false;
    mutable bool m_timedOut = false;
};

TEST_F(TextureCacheTest, APrefetchNoWorkerHasStartedIsDecodedByTheThreadThatNeedsIt) {
    // More pictures than workers, and every worker held up in its first decode.
    spotdiff::testing::ScopedTempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("copy" + std::to_string(i) + ".png");
        std::filesystem::copy_file(std::string(SPOTDIFF_SOURCE_DIR) +
                                       "/tests/engine/render/fixtures/pixels4x2.png",
                                   dir / names.back());
    }
    stage::io::FileUtils::getInstance().setAssetRoot(dir.path().string());
    const std::vector<std::uint8_t> expected = cache.addImage(names[0])->pixels();
    cache.removeAllTextures();
    // Shared ownership keeps the plain decoder alive once setCurrent replaces it, as the gated one
    // forwards to it.
    const std::shared_ptr<const stage::render::ImageDecoder> plain =
        stage::render::ImageDecoder::currentShared();
    auto gated = std::make_unique<GatedDecoder>(plain);
    const GatedDecoder* gate = gated.get();
    stage::render::ImageDecoder::setCurrent(std::move(gated));

    cache.prefetch(names);
    // The gate is still closed. If this picture had to wait for a held-up worker, that worker's
    // wait would run out after five seconds and set the timeout flag; decoding on this thread
    // avoids that.
    RefPtr<Texture> last = cache.addImage(names.back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pixels(), expected);
    EXPECT_FALSE(gate->timedOut()) << "the last picture waited for a held-up worker";

    // The pictures the workers took are waited for and come out whole.
    gate->open();
    for (const std::string& name : names) {
        RefPtr<Texture> t = cache.addImage(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->pixels(), expected) << name;
    }
    cache.removeAllTextures();
    // The installed decoder back, behind an open gate.
    auto restored = std::make_unique<GatedDecoder>(plain);
    restored->open();
    stage::render::ImageDecoder::setCurrent(std::move(restored));
}

TEST_F(TextureCacheTest, APictureIsSizedFromItsHeaderAndABadBodyIsReportedWhenFirstNeeded) {
    struct Case {
        const char* fixture;
        std::size_t keep; // bytes kept: the headers that give the size, then the data cut off
        int width, height;
    };
    // A PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes hold the size and break off
    // 7 bytes into what follows.
    const Case cases[] = {
        {"pixels4x2.png", 40, 4, 2},   // the signature and the IHDR chunk
        {"redblue8x8.jpg", 177, 8, 8}, // up to the frame header, without tables or scan
    };
    const auto dir = std::filesystem::temp_directory_path() / "spotdiff-cache-cut-body";
    std::filesystem::create_directories(dir);
    stage::io::FileUtils::getInstance().setAssetRoot(dir.string());
    for (const Case& c : cases) {
        std::ifstream in(std::string(SPOTDIFF_SOURCE_DIR) + "/tests/engine/render/fixtures/" + c.fixture,
                         std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bytes.resize(c.keep);
        const std::string name = std::string("cut_") + c.fixture;
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before addImage reads the file.
        std::ofstream(dir / name, std::ios::binary) << bytes;

        RefPtr<Texture> t = cache.addImage(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->width(), c.width) << name;
        EXPECT_EQ(t->height(), c.height) << name;
        // Capture begins after addImage has succeeded, so the line counted must come from
        // hasPixels(), which forces the decode.
        stage::test_support::LogCapture log;
        EXPECT_FALSE(t->hasPixels()) << name;
        EXPECT_GE(log.count({name}), 1) << name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
