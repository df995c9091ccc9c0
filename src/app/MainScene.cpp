/*
 * Builds the scene that carries the game after loading. init() puts the sprite frames in the
 * shared cache, initUI() turns the layout files into child nodes, and initController() gives each
 * node to a controller and links the controllers with one another. The nodes are owned by this
 * layer's child list and the controllers by its unique_ptrs, while the links between them are
 * plain pointers. The order matters: nodes come before controllers, and the touch areas are fitted
 * once the tree is filled.
 */
#include "app/MainScene.hpp"

#include "app/ResourceUtil.hpp"
#include "app/SaveNotice.hpp"
#include "core/BgLayerController.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/LayoutReader.hpp"
#include "game/GameLayerController.hpp"
#include "menus/HomeLayerController.hpp"
#include "menus/LevelLayerController.hpp"
#include "menus/PauseLayerController.hpp"
#include "menus/VideoLayerController.hpp"
#include "play/TouchGestures.hpp"
#include "relay/OverLayerController.hpp"
#include "relay/RelayLayerController.hpp"

namespace spotdiff::app {

using stage::scene::Director;

// When create() gives null, the scene is still returned, just without a child.
stage::RefPtr<stage::scene::Scene> MainScene::createScene() {
    auto scene = stage::scene::Scene::create();
    if (auto layer = create()) {
        scene->addChild(layer.get());
    }
    return scene;
}

stage::RefPtr<MainScene> MainScene::create() {
    return stage::makeInit<MainScene>();
}

// The constructor and destructor are defined here because the unique_ptr members need the complete
// controller types, which the header only forward-declares.
MainScene::MainScene() = default;

MainScene::~MainScene() {
    stage::render::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(s_all_image_plist);
}

bool MainScene::init() {
    if (!Layer::init()) {
        return false;
    }
    stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile(s_all_image_plist);
    initUI();
    initController();
    core::LayerController::fitTouchTargets(this);
    // Made after the screens, as its constructor may add a card to this layer at once when the
    // store already keeps progress in memory only.
    m_saveNotice = std::make_unique<SaveNotice>(this);
    return true;
}

void MainScene::initUI() {
    struct Screen {
        const char* file;
        stage::scene::Node** field;
        int z;
    };
    // The z values stack the screens: both play screens share 2, OverLayer.csb lies above them at
    // 8 and PauseLayer.csb above all of these at 15. The save notice (50) and the exit dialog
    // (300) still come out in front.
    const Screen screens[] = {
        {"BgLayer.csb", &m_bgNode, -1},      {"HomeLayer.csb", &m_homeNode, 0},
        {"LevelLayer.csb", &m_levelNode, 1}, {"GameLayer.csb", &m_gameNode, 2},
        {"GameLayer2.csb", &m_relayNode, 2}, {"VideoLayer.csb", &m_videoNode, 3},
        {"OverLayer.csb", &m_overNode, 8},   {"PauseLayer.csb", &m_pauseNode, 15},
    };
    for (const Screen& s : screens) {
        stage::RefPtr<stage::scene::Node> node = stage::ui::LayoutReader::createNodeWithFile(s.file);
        if (!node) {
            // The loader has logged the file; the screen stays empty and its controller idle.
            continue;
        }
        *s.field = node.get();
        // From here the child list keeps the node alive; the field is a plain pointer.
        addChild(node.get(), s.z);
    }
    if (!m_homeNode) {
        // Every screen is reached from home: without it the player would face an empty window for good.
        stage::log("cannot go on without the home screen HomeLayer.csb; stopping");
        Director::getInstance().end(1);
    }
}

// Each controller gets its node before its first enter() or exit(), because the base versions do
// nothing without one. A link is set only once both ends exist, which fixes the order of the
// blocks.
void MainScene::initController() {
    m_bgLayer = std::make_unique<core::BgLayerController>();
    m_bgLayer->regLayer(m_bgNode);
    m_bgLayer->enter();

    m_homeLayer = std::make_unique<menus::HomeLayerController>();
    m_homeLayer->regLayer(m_homeNode);
    m_homeLayer->enter();

    m_levelLayer = std::make_unique<menus::LevelLayerController>();
    m_levelLayer->regLayer(m_levelNode);
    m_homeLayer->regLevelLayer(m_levelLayer.get());
    m_levelLayer->regHomeLayer(m_homeLayer.get());
    m_levelLayer->exit();

    m_gameLayer = std::make_unique<game::GameLayerController>();
    m_gameLayer->regLayer(m_gameNode);
    m_homeLayer->regGameLayer(m_gameLayer.get());
    m_levelLayer->regGameLayer(m_gameLayer.get());
    m_gameLayer->regLevelLayer(m_levelLayer.get());
    // This exit() runs before the video, over and pause links below are set, so it must not rely
    // on them.
    m_gameLayer->exit();

    m_relayLayer = std::make_unique<relay::RelayLayerController>();
    m_relayLayer->regLayer(m_relayNode);
    m_homeLayer->regRelayLayer(m_relayLayer.get());
    m_levelLayer->regRelayLayer(m_relayLayer.get());
    m_relayLayer->regLevelLayer(m_levelLayer.get());
    m_relayLayer->exit();

    m_videoLayer = std::make_unique<menus::VideoLayerController>();
    m_videoLayer->regLayer(m_videoNode);
    m_gameLayer->regVideoLayer(m_videoLayer.get());
    m_videoLayer->regLayerGame(m_gameLayer.get());
    m_videoLayer->exit();

    m_overLayer = std::make_unique<relay::OverLayerController>();
    m_overLayer->regLayer(m_overNode);
    m_overLayer->regGameLayerController(m_gameLayer.get());
    m_gameLayer->regOverLayerController(m_overLayer.get());
    m_relayLayer->regOverLayerController(m_overLayer.get());
    m_overLayer->regRelayLayer(m_relayLayer.get());
    m_overLayer->exit();

    m_pauseLayer = std::make_unique<menus::PauseLayerController>();
    m_pauseLayer->regLayer(m_pauseNode);
    m_gameLayer->regPauseLayer(m_pauseLayer.get());
    m_relayLayer->regPauseLayer(m_pauseLayer.get());
    m_pauseLayer->exit();
}

} // namespace spotdiff::app
