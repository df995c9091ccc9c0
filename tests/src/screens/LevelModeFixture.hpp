#pragma once

// The level-mode layers (play screen, level selection, pause and video panels) built from the
// packaged layouts into a running scene, with the real controllers wired as the main scene wires
// them, a virtual wall clock, recorded audio, a store in a temporary folder, a host whose video offer
// the test decides and a level table the test may replace. The device class is the phone's (the
// default 750 x 1334 design size); other classes are covered end to end with --frame.

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "core/RandomSource.hpp"
#include "data/DataCenter.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "data/UserData.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/backend/headless/VirtualClock.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/base/Clock.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/LayoutReader.hpp"
#include "platform/AdHost.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "play/GameStars.hpp"
#include "play/LevelSprite.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/PauseLayerController.hpp"
#include "screens/VideoLayerController.hpp"
#include "support/LogCapture.hpp"
#include "support/TempStore.hpp"

#include "support/GameServicesTest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace leveltest {

using testsupport::LevelRecord;
using testsupport::tableJson;
using testsupport::TestHost;

using spotdiff::core::GameMode;
using spotdiff::data::UserData;
using spotdiff::play::LevelSprite;
using spotdiff::screens::GameLayerController;
using spotdiff::screens::LevelLayerController;
using spotdiff::screens::PauseLayerController;
using spotdiff::screens::VideoLayerController;
using stage::Vec2;
using stage::scene::Node;
using stage::scene::Sprite;
using Op = stage::backend::headless::RecordingAudio::Op;

// Sixty levels, level n showing picture n, every one with the same differences.
inline std::string uniformTable(const std::vector<Vec2>& positions) {
    std::vector<LevelRecord> levels;
    for (int level = 1; level <= 60; ++level) {
        levels.push_back({level, level, positions});
    }
    return tableJson(levels);
}

// Four differences well apart on every level.
inline const std::vector<Vec2> kFour = {{-150.f, 120.f}, {120.f, 150.f}, {-100.f, -140.f}, {150.f, -100.f}};

class LevelModeFixture : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        useTable(uniformTable(kFour));
    }

    std::uint32_t seed() const override { return 777; }

    // Loads the four layouts into a running scene and wires the controllers as the main scene does;
    // every layer ends up out of the window. `gameLayout` replaces "GameLayer.csb" when given.
    void build(const std::string& gameLayout = {}) {
        m_scene = stage::scene::Scene::create();
        m_levelNode = stage::ui::LayoutReader::createNodeWithFile("LevelLayer.csb");
        m_gameNode = gameLayout.empty()
                         ? stage::ui::LayoutReader::createNodeWithFile("GameLayer.csb")
                         : stage::ui::LayoutReader::createNodeFromText(gameLayout, "GameLayer.csb");
        m_videoNode = stage::ui::LayoutReader::createNodeWithFile("VideoLayer.csb");
        m_pauseNode = stage::ui::LayoutReader::createNodeWithFile("PauseLayer.csb");
        ASSERT_TRUE(m_levelNode && m_gameNode && m_videoNode && m_pauseNode);
        m_scene->addChild(m_levelNode.get(), 1);
        m_scene->addChild(m_gameNode.get(), 2);
        m_scene->addChild(m_videoNode.get(), 3);
        m_scene->addChild(m_pauseNode.get(), 15);
        stage::scene::Director::getInstance().runWithScene(m_scene);

        // Fresh controllers per build: the main scene makes its controllers once, with its layers.
        m_levelCtl = std::make_unique<LevelLayerController>();
        m_gameCtl = std::make_unique<GameLayerController>();
        m_videoCtl = std::make_unique<VideoLayerController>();
        m_pauseCtl = std::make_unique<PauseLayerController>();
        m_levelCtl->regLayer(m_levelNode.get());
        m_levelCtl->exit();
        m_gameCtl->regLayer(m_gameNode.get());
        m_levelCtl->regGameLayer(m_gameCtl.get());
        m_gameCtl->regLevelLayer(m_levelCtl.get());
        m_gameCtl->exit();
        m_videoCtl->regLayer(m_videoNode.get());
        m_gameCtl->regVideoLayer(m_videoCtl.get());
        m_videoCtl->regLayerGame(m_gameCtl.get());
        m_videoCtl->exit();
        m_pauseCtl->regLayer(m_pauseNode.get());
        m_gameCtl->regPauseLayer(m_pauseCtl.get());
        m_pauseCtl->exit();
    }

    // What the level detail's start button does for `level` in `mode`.
    void play(int level, GameMode mode = GameMode::LEVEL, bool start = true) {
        spotdiff::data::GameData::getInstance()->setLevel(level);
        game().setGameType(mode);
        game().enter();
        if (start) {
            spotdiff::core::GameManager::getInstance()->start();
        }
    }

    // Frames of 1/60 s, with the wall clock moving along.
    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            m_clock.advance(1.0 / 60.0);
            stage::scene::Director::getInstance().step(1.0 / 60.0);
        }
    }

    // Long enough for any star to burst, fly across the screen and land.
    void settle() { run(2.5); }

    void tap(Vec2 at) {
        auto& dispatcher = stage::scene::Director::getInstance().getEventDispatcher();
        dispatcher.touchBegan(1, at);
        dispatcher.touchEnded(1, at);
    }

    void click(Node* button) {
        ASSERT_NE(button, nullptr);
        tap(button->convertToWorldSpaceAR({0.f, 0.f}));
    }

    static Node* find(Node* root, const std::string& path) {
        Node* node = root;
        std::size_t start = 0;
        while (node && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            node = node->getChildByName(
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        return node;
    }

    Node* gameNode(const std::string& path) const { return find(m_gameNode.get(), path); }
    Node* levelNode(const std::string& path) const { return find(m_levelNode.get(), path); }

    // The centre of a picture box's picture as the box's world rectangle shows it: the top box is
    // the picture's frame around its centre; the bottom box has the same size.
    Vec2 pictureCentre(bool top) const {
        const stage::Rect box = gameNode(top ? "box_top" : "box_bottom")->getWorldBoundingBox();
        return {box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f};
    }

    // The window point over level-table position `p` (phone: the boxes are not scaled).
    Vec2 touchAt(Vec2 p, bool top = true) const { return pictureCentre(top) + p; }

    // The sprites under `parent` showing frame `frame`.
    static std::vector<Sprite*> spritesShowing(Node* parent, const std::string& frame) {
        std::vector<Sprite*> out;
        if (!parent) {
            return out;
        }
        for (const auto& child : parent->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            if (sprite && sprite->getImageName() == frame) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    std::vector<Sprite*> marks(bool top) const {
        return spritesShowing(top ? static_cast<Node*>(game().getPicTop()) : game().getPicBottom(),
                              "pic/image_yes.png");
    }

    // Lit stars of the level screen's star bar.
    int litStars() const {
        return static_cast<int>(spritesShowing(game().getStars(), "pic/star.png").size());
    }

    static std::vector<std::string> storedList(const std::string& key) {
        std::vector<std::string> out;
        for (const auto& value : spotdiff::data::DataCenter::getInstance()->getValueVectorForKey(key)) {
            out.push_back(value.asString());
        }
        return out;
    }

    static void storeFound(int level, const std::string& xs, const std::string& ys) {
        stage::io::UserDefault::getInstance().setStringForKey(GameLayerController::foundKeyX(level), xs);
        stage::io::UserDefault::getInstance().setStringForKey(GameLayerController::foundKeyY(level), ys);
    }

    bool resultPanelShown() const {
        const Node* panel = gameNode("panel_over");
        return panel && std::fabs(panel->getPositionX() - 375.f) < 0.01f;
    }

    stage::RefPtr<stage::scene::Scene> m_scene;
    stage::RefPtr<Node> m_levelNode;
    stage::RefPtr<Node> m_gameNode;
    stage::RefPtr<Node> m_videoNode;
    stage::RefPtr<Node> m_pauseNode;
    std::unique_ptr<LevelLayerController> m_levelCtl;
    std::unique_ptr<GameLayerController> m_gameCtl;
    std::unique_ptr<VideoLayerController> m_videoCtl;
    std::unique_ptr<PauseLayerController> m_pauseCtl;
    // Shorthands for the controllers of the last build.
    LevelLayerController& level() const { return *m_levelCtl; }
    GameLayerController& game() const { return *m_gameCtl; }
    VideoLayerController& video() const { return *m_videoCtl; }
    PauseLayerController& pause() const { return *m_pauseCtl; }
};

} // namespace leveltest
