/*
 * Builds the scene that holds the screens. init() loads the shared sprite frames, initUI() adds
 * one layout node per row of the screen table, and initController() makes each row's controller
 * and gives it that node. The two passes are matched by index, so both depend on the table keeping
 * its order.
 */
#include "screens/MainScene.hpp"

#include "core/ResourceUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/LayoutReader.hpp"
#include "play/TouchGestures.hpp"
#include "screens/SaveNotice.hpp"
#include "screens/ScreenTable.hpp"

namespace spotdiff::screens {

using stage::scene::Director;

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

MainScene::MainScene() = default;

MainScene::~MainScene() {
    stage::render::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(core::s_all_image_plist);
}

bool MainScene::init() {
    if (!Layer::init()) {
        return false;
    }
    // Comes before initUI() so the frames are in the cache when the layouts are built; the
    // destructor removes them again.
    stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile(core::s_all_image_plist);
    initUI();
    initController();
    LayerController::fitTouchTargets(this);
    m_saveNotice = std::make_unique<SaveNotice>(this);
    return true;
}

void MainScene::initUI() {
    for (const ScreenEntry& entry : screenTable()) {
        stage::RefPtr<stage::scene::Node> node = stage::ui::LayoutReader::createNodeWithFile(entry.layout);
        // Without its layout (the loader has logged the file) a screen stays empty and its controller idle.
        m_screenNodes.push_back(node.get());
        // A missing node has still been pushed as null, which keeps later indexes in step with the
        // table.
        if (node) {
            addChild(node.get(), entry.z);
        }
    }
    if (!getChildByName("HomeLayer")) {
        // Every screen is reached from home: without it the player would face an empty window for good.
        stage::log("cannot go on without the home screen HomeLayer.csb; stopping");
        Director::getInstance().end(1);
    }
}

void MainScene::initController() {
    const auto table = screenTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::unique_ptr<LayerController> controller = table[i].make();
        // The unique_ptr is empty once moved into m_screens, so the calls below go through this
        // reference.
        LayerController& added = *controller;
        added.regLayer(i < m_screenNodes.size() ? m_screenNodes[i] : nullptr);
        m_screens.add(std::move(controller));
        // Each screen starts inside the loop, before the controllers of later rows are made.
        if (table[i].start == ScreenEntry::Start::Enter) {
            added.enter();
        } else {
            added.exit();
        }
    }
}

} // namespace spotdiff::screens
