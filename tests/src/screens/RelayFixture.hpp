#pragma once

// The relay and over layers built from the packaged layouts into a running scene, with the real
// controllers wired as the main scene wires them, a virtual wall clock, recorded audio, a store in a
// temporary folder and a host whose video offer the test decides.

#include "core/GameManager.hpp"
#include "core/GameMode.hpp"
#include "core/RandomSource.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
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
#include "platform/SoundManager.hpp"
#include "play/LevelSprite.hpp"
#include "screens/OverLayerController.hpp"
#include "screens/RelayLayerController.hpp"
#include "support/LogCapture.hpp"
#include "support/TempStore.hpp"

#include "support/GameServicesTest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace relaytest {

using testsupport::TestHost;

using spotdiff::screens::OverLayerController;
using spotdiff::screens::RelayLayerController;
using stage::Vec2;
using stage::scene::Node;
using stage::scene::Sprite;
using Op = stage::backend::headless::RecordingAudio::Op;

// A level table in the packaged format where every picture id from `firstId` to `lastId` has the
// same differences.
inline std::string tableJson(const std::vector<Vec2>& positions, int firstId = 1, int lastId = 60) {
    std::vector<testsupport::LevelRecord> records;
    for (int id = firstId; id <= lastId; ++id) {
        records.push_back({id, id, positions});
    }
    return testsupport::tableJson(records);
}

class RelayFixture : public testsupport::GameServicesTest {
protected:
    // The packaged level table; tests that need particular differences call useTable first.
    void SetUp() override {
        GameServicesTest::SetUp();
        useTable({});
    }

    std::uint32_t seed() const override { return 4242; }

    // Loads both layouts into a running scene and wires the controllers as the main scene does; both
    // layers end up out of the window.
    void build() {
        m_scene = stage::scene::Scene::create();
        m_relayNode = stage::ui::LayoutReader::createNodeWithFile("GameLayer2.csb");
        m_overNode = stage::ui::LayoutReader::createNodeWithFile("OverLayer.csb");
        ASSERT_TRUE(m_relayNode && m_overNode);
        m_scene->addChild(m_relayNode.get(), 2);
        m_scene->addChild(m_overNode.get(), 8);
        stage::scene::Director::getInstance().runWithScene(m_scene);
        m_relay.regLayer(m_relayNode.get());
        m_relay.exit();
        m_over.regLayer(m_overNode.get());
        m_relay.regOverLayerController(&m_over);
        m_over.regRelayLayer(&m_relay);
        m_over.exit();
    }

    // What a starter of a run does (the home menu's challenge button, the over panel's again button).
    void startRun() {
        spotdiff::core::GameManager::getInstance()->start();
        m_relay.setGameType(spotdiff::core::GameMode::RELAY);
        m_relay.playReadyGoEffect();
        m_relay.enter();
    }

    // A run whose count-down is over: started, not paused.
    void startRunAndWait() {
        startRun();
        run(2.1);
    }

    // Frames of 1/60 s.
    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            stage::scene::Director::getInstance().step(1.0 / 60.0);
        }
    }

    // The play tick of the main scene, `n` times.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            m_relay.onUpdateTimeBar();
        }
    }

    void click(Node* button) {
        ASSERT_NE(button, nullptr);
        const Vec2 at = button->convertToWorldSpaceAR({0.f, 0.f});
        auto& dispatcher = stage::scene::Director::getInstance().getEventDispatcher();
        dispatcher.touchBegan(1, at);
        dispatcher.touchEnded(1, at);
    }

    Node* relayNode(const std::string& path) const { return find(m_relayNode.get(), path); }
    Node* overNode(const std::string& path) const { return find(m_overNode.get(), path); }

    static Node* find(Node* root, const std::string& path) {
        Node* node = root;
        std::size_t start = 0;
        while (node && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            node = node->getChildByName(name);
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        return node;
    }

    spotdiff::play::LevelSprite* picture(bool top) const {
        Node* box = relayNode(top ? "box_top" : "box_bottom");
        if (!box) {
            return nullptr;
        }
        for (const auto& child : box->getChildren()) {
            if (auto* sprite = dynamic_cast<spotdiff::play::LevelSprite*>(child.get())) {
                return sprite;
            }
        }
        return nullptr;
    }

    // The window point over level-table position `p` of the top or bottom picture.
    Vec2 touchAt(Vec2 p, bool top = true) const { return picture(top)->convertToWorldSpaceAR(p); }

    // Children of the relay root showing sprite frame `frame`.
    std::vector<Sprite*> rootSprites(const std::string& frame) const {
        std::vector<Sprite*> out;
        for (const auto& child : m_relayNode->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            if (sprite && sprite->getImageName() == frame) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    stage::RefPtr<stage::scene::Scene> m_scene;
    stage::RefPtr<Node> m_relayNode;
    stage::RefPtr<Node> m_overNode;
    RelayLayerController m_relay;
    OverLayerController m_over;
};

} // namespace relaytest
