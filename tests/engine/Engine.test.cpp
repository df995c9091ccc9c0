/*
 * Checks how long a stage::Engine lives and what depends on it. The first test fills the file,
 * texture, frame and audio singletons inside a scope, lets the engine be destroyed with its scene
 * still running, then reads back what was stored through a second engine. The death tests check
 * that the accessors abort while no engine is live, and that a second live engine aborts too. So
 * an engine has to exist before any getInstance call, and has to be gone before the next is built.
 */
#include "engine/Engine.hpp"

#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "support/ScopedTempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using stage::RefPtr;
using stage::audio::AudioEngine;
using stage::io::UserDefault;
using stage::render::SpriteFrame;
using stage::render::SpriteFrameCache;
using stage::render::Texture;
using stage::render::TextureCache;
using stage::scene::Director;

// What a screen does on its way out: it looks up its pictures, plays a sound and saves progress.
class LeavingNode : public stage::scene::Node {
public:
    // Kept outside the node so that the results can be read after the engine is gone. Both flags
    // start false, so an onExit that never ran fails the test.
    struct Seen {
        bool texture = false;
        bool frame = false;
    };
    // Not owned, and must be set before onExit runs, which writes through it.
    Seen* seen = nullptr;

    // Runs while the engine is being destroyed. Every singleton used here must still be up then,
    // as its accessor would otherwise abort the process.
    void onExit() override {
        seen->texture = TextureCache::getInstance().getTextureForKey("sheet") != nullptr;
        seen->frame = SpriteFrameCache::getInstance().getSpriteFrameByName("star") != nullptr;
        AudioEngine::getInstance().playEffect("bye.mp3");
        UserDefault::getInstance().setIntegerForKey("left", 1);
        Node::onExit();
    }
};

TEST(Engine, TheSceneLeavesFirstAndTheStoreClosesLast) {
    spotdiff::testing::ScopedTempDir dir;
    LeavingNode::Seen seen;
    std::vector<std::string> heard;
    // Declared outside the engine's scope, so this reference keeps the node alive past the engine.
    RefPtr<stage::scene::Node> survivor;
    std::optional<stage::io::FileUtils::Reader> reader;
    std::string packed;
    {
        stage::Engine engine;
        UserDefault::setStoreDirectory(dir.path().string());
        auto& files = stage::io::FileUtils::getInstance();
        files.setMemoryFiles("pack", {{"pic/1-1.jpg", "proven bytes"}});
        files.setSearchPaths({"pic"});
        // With "pic" as the search path the bare name finds "pic/1-1.jpg". The full path is kept
        // because the reader is later asked by full path.
        packed = files.fullPathForFilename("1-1.jpg");
        reader = files.reader();
        {
            // The 64 bytes are 4 x 4 texels of 4 bytes. This reference ends with the block, so
            // from then on the caches have to keep the picture.
            RefPtr<Texture> sheet = Texture::create(4, 4, std::vector<std::uint8_t>(64, 255), "sheet");
            TextureCache::getInstance().addTexture("sheet", sheet);
            SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(sheet), "star");
        }
        // The sound is played during teardown, so the captured list has to outlive the engine.
        AudioEngine::getInstance().setListener(
            [&](const stage::audio::AudioEvent& e) { heard.push_back(e.file); });
        auto scene = stage::scene::Scene::create();
        auto leaving = stage::makeInit<LeavingNode>();
        leaving->seen = &seen;
        scene->addChild(leaving.get());
        Director::getInstance().runWithScene(scene);
        survivor = leaving;
        EXPECT_EQ(&Director::getInstance(), &engine.director());
        EXPECT_EQ(Director::peekInstance(), &engine.director());
    }
    EXPECT_TRUE(seen.texture);
    EXPECT_TRUE(seen.frame);
    EXPECT_EQ(heard, std::vector<std::string>{"bye.mp3"});
    // With no engine peekInstance answers null, where getInstance would abort.
    EXPECT_EQ(Director::peekInstance(), nullptr);
    // A node that outlives its engine goes without it, and a reader still has the files it was given.
    survivor.reset();
    std::string error;
    const std::vector<std::uint8_t> bytes = reader->readFullPath(packed, error);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "proven bytes") << error;

    // Closed after that last write, the store left everything in its main file.
    const fs::path file = dir / UserDefault::kFileName;
    const fs::path wal = file.string() + "-wal";
    EXPECT_FALSE(fs::exists(wal) && fs::file_size(wal) > 0);
    const fs::path copy = dir / "copy";
    fs::create_directories(copy);
    // Only the main file is copied, so finding "left" in the copy proves that the value did not
    // depend on the log beside it.
    fs::copy_file(file, copy / UserDefault::kFileName);

    // The next engine starts from nothing but what was stored.
    stage::Engine next;
    UserDefault::setStoreDirectory(copy.string());
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("left"), 1);
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    // The search path is set again so that the miss below can only come from the memory pack being
    // gone.
    stage::io::FileUtils::getInstance().setSearchPaths({"pic"});
    EXPECT_FALSE(stage::io::FileUtils::getInstance().isFileExist("1-1.jpg"));
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("star"), nullptr);
    EXPECT_EQ(Director::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(stage::scene::Application::getInstance(), nullptr);
}

TEST(EngineDeathTest, AnAccessorWithoutALiveEngineAbortsNamingItself) {
    // This style runs the test binary afresh for the death check instead of carrying on in a
    // forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::pair<const char*, std::function<void()>>> accessors = {
        {"Director::getInstance", [] { Director::getInstance(); }},
        {"TextureCache::getInstance", [] { TextureCache::getInstance(); }},
        {"SpriteFrameCache::getInstance", [] { SpriteFrameCache::getInstance(); }},
        {"FileUtils::getInstance", [] { stage::io::FileUtils::getInstance(); }},
        {"AudioEngine::getInstance", [] { AudioEngine::getInstance(); }},
        {"UserDefault::getInstance", [] { UserDefault::getInstance(); }},
        {"UserDefault::setStoreDirectory", [] { UserDefault::setStoreDirectory("/tmp"); }},
        {"Application::getInstance", [] { stage::scene::Application::getInstance(); }},
    };
    for (const auto& [name, call] : accessors) {
        EXPECT_DEATH(call(), std::string(name) + ": no stage::Engine is live") << name;
    }
}

TEST(EngineDeathTest, ASecondLiveEngineAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const stage::Engine first;
    EXPECT_DEATH({ const stage::Engine second; }, "an engine is already live");
}

} // namespace
