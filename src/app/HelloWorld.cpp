#include "app/HelloWorld.hpp"

#include "core/GameManager.hpp"
#include "core/GameUtil.hpp"
#include "core/ResourceUtil.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "data/UserData.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/LoadingBar.hpp"
#include "platform/Analytics.hpp"
#include "platform/SoundManager.hpp"
#include "screens/MainScene.hpp"

#include <algorithm>

namespace spotdiff::app {

using stage::scene::Director;
using stage::scene::Sprite;

// If the layer can't be created, the caller still gets a scene, only without the loading layer in
// it.
stage::RefPtr<stage::scene::Scene> HelloWorld::createScene() {
    auto scene = stage::scene::Scene::create();
    if (auto layer = create()) {
        scene->addChild(layer.get());
    }
    return scene;
}

stage::RefPtr<HelloWorld> HelloWorld::create() {
    return stage::makeInit<HelloWorld>();
}

bool HelloWorld::init() {
    if (!Layer::init()) {
        return false;
    }
    core::ResourceUtil::initLocal();
    // Decoding moves to worker threads; everything below still runs in its usual order and takes
    // each picture from them when it first needs it.
    stage::render::TextureCache::getInstance().prefetch(core::ResourceUtil::startUpImages());
    auto background = Sprite::create("Loading.png");
    addChild(background.get(), -1);
    // Scaled uniformly to cover the window, cropped rather than stretched on other shapes.
    background->setWindowFit(stage::scene::WindowFit::Cover);
    m_background = background.get();

    auto frame = Sprite::create("Loading1.png");
    addChild(frame.get(), 1);
    frame->setRotation(-90.f);
    m_barFrame = frame.get();

    auto bar = stage::ui::LoadingBar::create("Loading2.png", 0.f);
    if (bar) {
        addChild(bar.get(), 2);
        bar->setRotation(-90.f);
        // The bar's images are upright; turned, their top end is the screen's left.
        bar->setDirection(stage::ui::LoadingBar::Direction::Top);
        bar->setPercent(0.f);
        m_loadingBar = bar.get();
    }
    m_progress = 0.f;
    place();

    stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile(core::s_all_image_plist);
    schedule([this](float dt) { updateOn1s(dt); }, 0.1f, "updateOn1s");
    return true;
}

void HelloWorld::onEnter() {
    // The callback captures this, so the listener must not outlive the layer's time on stage;
    // onExit removes it.
    m_frameListener = Director::getInstance().getEventDispatcher().addCustomEventListener(
        Director::kFrameChangedEvent, [this](stage::events::EventCustom*) { place(); });
    Layer::onEnter();
}

void HelloWorld::onExit() {
    if (m_frameListener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_frameListener.get());
        m_frameListener.reset();
    }
    Layer::onExit();
}

void HelloWorld::place() {
    const stage::Size visible = Director::getInstance().getVisibleSize();
    setContentSize(visible);
    // Covering a window wider than the picture (a pad, a foldable) crops its top and bottom; the
    // title is near the top, so the picture and the bar on it move down and the crop falls mostly
    // on the hills at the bottom, a quarter of it on the top.
    float lowered = 0.f;
    if (m_background) {
        const stage::Size art = m_background->getContentSize();
        if (art.width > 0.f && art.height > 0.f) {
            const float cover = std::max(visible.width / art.width, visible.height / art.height);
            lowered = std::max(0.f, (art.height * cover - visible.height) * 0.5f) * 0.75f;
        }
    }
    const stage::Vec2 centre{visible.width * 0.5f, visible.height * 0.5f - lowered};
    for (stage::scene::Node* node :
         {m_background, m_barFrame, static_cast<stage::scene::Node*>(m_loadingBar)}) {
        if (node) {
            node->setPosition(centre);
        }
    }
}

// Counts in steps of 2.5: 39 ticks give 97.5 and the 40th gives 100, about 4 seconds at 0.1 s
// each.
void HelloWorld::updateOn1s(float) {
    m_progress += 2.5f;
    if (m_progress >= 100.f) {
        m_progress = 100.f;
    }
    if (m_loadingBar) {
        m_loadingBar->setPercent(m_progress);
    }
    if (m_progress >= 100.f) {
        // Stops the timer before initialising, so that initGame can't be run by a second tick.
        unschedule("updateOn1s");
        initGame(0.0001f);
    }
}

void HelloWorld::initGame(float) {
    core::GameManager::getInstance();
    data::GameData::getInstance();
    data::UserData::setInGame(true);
    data::UserData::recordLaunch();
    data::LevelData::getInstance()->parseJsonFile();
    platform::SoundManager::getInstance()->preload();
    core::GameUtil::initRandSeed();
    platform::Analytics::setAccount();
    Director::getInstance().replaceScene(screens::MainScene::createScene());
}

} // namespace spotdiff::app
