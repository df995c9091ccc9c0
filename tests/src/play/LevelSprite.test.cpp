/*
 * Covers the sprite that shows one picture of a pair: how its file name is built, how it swaps
 * pictures, how a pair is decoded ahead on other threads, and how it waits for a picture still to
 * be delivered. The plain tests load straight from the asset directory. The late ones install a
 * fake host that keeps each request's callback until the test delivers that name, so the test
 * decides when and in which order pictures arrive.
 */
#include "play/LevelSprite.hpp"

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Node.hpp"
#include "platform/AssetHost.hpp"
#include "support/FreshEngine.hpp"
#include "support/WatchedDecoder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using spotdiff::play::LevelSprite;
using spotdiff::testing::WatchedDecoder;
using Location = LevelSprite::Location;

class LevelSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::backend::sdl::SdlImageDecoder::install();
        stage::io::FileUtils::getInstance().setAssetRoot(SPOTDIFF_ASSET_ROOT);
        // With this directory searched, a picture is found by its bare file name, such as 1-7.jpg.
        stage::io::FileUtils::getInstance().setSearchPaths({"pic"});
    }

    spotdiff::testing::FreshEngine m_engine;
};

TEST(LevelSpriteName, BuildsTheFileNameOfEachPictureOfAPair) {
    struct Case {
        int picId;
        Location location;
        const char* name;
    };
    // A name is "1-", the id, an "a" for the bottom picture only, and ".jpg". The longest, for
    // INT_MIN, has 18 characters, or 19 with the terminator.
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
    // The very same texture object, although one sprite was made for level 1 and the other for
    // level 42: only the id and the location choose the picture.
    EXPECT_EQ(top->getTexture(), sameId->getTexture());
    EXPECT_EQ(top->getContentSize(), (stage::Size{LevelSprite::kWidth, LevelSprite::kHeight}));
}

TEST_F(LevelSpriteTest, ChangingThePictureKeepsPlaceAndChildren) {
    auto parent = stage::scene::Node::create();
    auto sprite = LevelSprite::create(1, 3, Location::TOP);
    parent->addChild(sprite.get());
    sprite->setPosition(10.f, 20.f);
    sprite->setScale(0.5f, 0.75f);
    // The temporary reference ends with this statement, so from here on the sprite is what keeps
    // the child alive.
    sprite->addChild(stage::scene::Node::create().get());

    sprite->setLevelPic(2, 9, Location::BOTTOM);
    EXPECT_EQ(sprite->getImageName(), "1-9a.jpg");
    EXPECT_EQ(sprite->getPosition(), (stage::Vec2{10.f, 20.f}));
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.75f);
    EXPECT_EQ(sprite->getParent(), parent.get());
    EXPECT_EQ(sprite->getChildrenCount(), 1u);
}

TEST_F(LevelSpriteTest, AMissingPictureLeavesASpriteWithoutOne) {
    // A file that cannot be found does not make create fail. Callers get a usable sprite and have
    // to look at its texture to learn that there is no picture.
    auto sprite = LevelSprite::create(1, 999, Location::TOP);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    auto empty = LevelSprite::create();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(LevelSpriteTest, APairDecodedAheadDecodesOffThisThreadAlsoWhenASpriteHoldsItUndecoded) {
    auto owned = std::make_unique<WatchedDecoder>();
    // Kept as a plain pointer because ownership moves to ImageDecoder on the next line. It stays
    // valid only while this decoder is the current one.
    const WatchedDecoder* decoder = owned.get();
    stage::render::ImageDecoder::setCurrent(std::move(owned));
    // Built with pair 3 but never drawn, as a screen set up at start-up is.
    stage::RefPtr<LevelSprite> waiting = LevelSprite::create(1, 3, Location::TOP);
    ASSERT_TRUE(waiting && waiting->getTexture());
    // The case under test needs a texture that exists with its pixels still undecoded. If creating
    // the sprite had decoded it, decoding ahead would have nothing left to do for the top picture.
    ASSERT_TRUE(waiting->getTexture()->isDecodePending());

    // The top picture comes first, which the check against ahead[0] relies on. The vector also
    // holds references to both textures until the test ends.
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = LevelSprite::decodeAhead(3);
    ASSERT_EQ(ahead.size(), 2u);
    // A bound on the wait, not a measure: the decodes normally take milliseconds.
    for (int i = 0; i < 500 && decoder->threads().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(decoder->threads().size(), 2u) << "both pictures decode ahead";
    for (const std::thread::id thread : decoder->threads()) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    // Shown now, the sprite takes the picture decoded ahead, and nothing decodes again.
    waiting->setLevelPic(1, 3, Location::TOP);
    EXPECT_EQ(waiting->getTexture(), ahead[0].get());
    EXPECT_TRUE(waiting->getTexture()->hasPixels());
    EXPECT_EQ(decoder->threads().size(), 2u);
}

// Request only stores the callback, and deliver later runs the ones waiting for a name. The node
// passed to request is ignored, so a callback stays pending even when its sprite is gone.
class LateHost final : public spotdiff::platform::AssetHost {
public:
    bool isReady(const std::string& name) override { return delivered.contains(name); }
    void request(const std::string& name, stage::scene::Node&, std::function<void()> ready) override {
        pending.emplace_back(name, std::move(ready));
    }
    void deliver(const std::string& name) {
        // Marked before the callbacks run, so one that asks isReady again is told yes and does not
        // request the file a second time.
        delivered.insert(name);
        // Moved to a local list so that a callback may call request, which appends to pending,
        // without disturbing this loop.
        auto waiting = std::move(pending);
        for (auto& [file, ready] : waiting) {
            if (file == name) {
                ready();
            } else {
                // Requests for other files stay pending in their old order: with 1-5.jpg and
                // 1-6.jpg waiting, delivering the second leaves the first.
                pending.emplace_back(file, std::move(ready));
            }
        }
    }

    std::set<std::string> delivered;
    std::vector<std::pair<std::string, std::function<void()>>> pending;
};

class LevelSpriteLateTest : public LevelSpriteTest {
protected:
    void SetUp() override {
        LevelSpriteTest::SetUp();
        spotdiff::platform::AssetHost::install(&host);
    }
    // The host is a member installed by address, so it is taken out here, before the fixture
    // object and the host with it are destroyed.
    void TearDown() override { spotdiff::platform::AssetHost::install(nullptr); }
    LateHost host;
};

TEST_F(LevelSpriteLateTest, APictureNotYetDeliveredShowsWhenItArrives) {
    // Put in the set directly, since no callback is waiting yet. The sprite then finds its picture
    // ready and makes no request.
    host.delivered.insert("1-3.jpg");
    auto sprite = LevelSprite::create(1, 3, Location::TOP);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getImageName(), "1-3.jpg");
    EXPECT_TRUE(host.pending.empty()) << "a ready picture is loaded at once";

    // The next picture is on its way: the old one goes, nothing shows until the new one lands.
    sprite->setLevelPic(2, 4, Location::BOTTOM);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    ASSERT_EQ(host.pending.size(), 1u);
    host.deliver("1-4a.jpg");
    EXPECT_EQ(sprite->getImageName(), "1-4a.jpg");
    EXPECT_EQ(sprite->getContentSize(), (stage::Size{LevelSprite::kWidth, LevelSprite::kHeight}));
}

TEST_F(LevelSpriteLateTest, ALateDeliveryOfAnEarlierPictureIsIgnored) {
    auto sprite = LevelSprite::create(1, 5, Location::TOP);
    ASSERT_TRUE(sprite);
    sprite->setLevelPic(1, 6, Location::TOP);
    // The newer picture arrives first. The callback for 1-5.jpg still runs afterwards and has to
    // notice that the sprite has moved on to another picture.
    host.deliver("1-6.jpg");
    host.deliver("1-5.jpg");
    EXPECT_EQ(sprite->getImageName(), "1-6.jpg");
}

TEST_F(LevelSpriteLateTest, ADeliveryAfterTheSpriteWasReleasedIsSafe) {
    // The returned reference is dropped at the end of this statement while the host still holds
    // the callback, so deliver runs it with no sprite left to update.
    LevelSprite::create(1, 8, Location::TOP);
    ASSERT_EQ(host.pending.size(), 1u);
    host.deliver("1-8.jpg");
    EXPECT_TRUE(host.pending.empty());
}

} // namespace
