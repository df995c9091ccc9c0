/*
 * Builds a one-layer scene laid out from the director's window size, ties touch and key listeners
 * to that layer, and launches it through an Application subclass. The launch callback prepares the
 * view, search paths and design size before it creates the scene, because init reads the window
 * size and looks files up by bare name. Coloured panels take the place of absent pictures or atlas
 * frames, so the layout is the same without assets. Touches move one shared follower node and drop
 * short-lived marks beside it.
 */
#include "host/desktop/DemoScene.hpp"

#include "engine/actions/FadeTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/base/Log.hpp"
#include "engine/events/EventListenerKeyboard.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Panel.hpp"

#include <algorithm>

namespace spotdiff::desktop {
namespace {

using stage::RefPtr;
using stage::Size;
using stage::Vec2;
using stage::scene::Director;
using stage::scene::Node;

// A centred coloured panel, standing in for a picture the asset root does not have.
RefPtr<Node> panel(Size size, stage::Color4B color) {
    auto p = stage::ui::Panel::create(size);
    p->setBackgroundColor(color);
    p->setAnchorPoint({0.5f, 0.5f});
    return p;
}

// The image file `name` as a sprite of `size`, or a panel of that size when the file is missing.
RefPtr<Node> picture(const std::string& name, Size size, stage::Color4B placeholder) {
    if (stage::io::FileUtils::getInstance().isFileExist(name)) {
        // An existing file may still yield no sprite or no texture; both cases fall through to the
        // panel.
        if (auto sprite = stage::scene::Sprite::create(name); sprite && sprite->getTexture()) {
            const Size texels = sprite->getContentSize();
            // Each axis is scaled on its own, so the image fills `size` exactly even if its
            // proportions differ: a 295x550 image in a 590x550 slot gets 2 by 1.
            sprite->setScale(size.width / texels.width, size.height / texels.height);
            return sprite;
        }
    }
    return panel(size, placeholder);
}

// The found-difference mark from the atlas, or a red square without it.
RefPtr<Node> mark(float side) {
    if (auto frame =
            stage::render::SpriteFrameCache::getInstance().getSpriteFrameByName("pic/image_yes.png")) {
        auto sprite = stage::scene::Sprite::createWithSpriteFrame(frame);
        // Width alone sets a uniform scale, so a 60-wide frame at side 120 gets 2. The lower bound
        // of 1 avoids dividing by a zero width.
        sprite->setScale(side / std::max(1.f, sprite->getContentSize().width));
        return sprite;
    }
    return panel({side, side}, {220, 30, 40, 255});
}

} // namespace

RefPtr<DemoScene> DemoScene::create() {
    RefPtr<DemoScene> scene(new DemoScene());
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool DemoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    const Size win = Director::getInstance().getWinSize();
    const Vec2 centre{win.width * 0.5f, win.height * 0.5f};
    auto layer = stage::scene::Layer::create();
    // addMark finds this layer as the scene's first child, so no other child may be ordered before
    // it.
    addChild(layer.get());

    auto backdrop = panel(win, {255, 236, 200, 255});
    backdrop->setPosition(centre);
    layer->addChild(backdrop.get(), -1);

    stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("all_image.plist");
    const Size pictureSize{590.f, 550.f};
    auto top = picture("1-1.jpg", pictureSize, {120, 180, 230, 255});
    // With 550-high pictures, offsets of 290 put the edges 15 above and 15 below the centre,
    // leaving a 30-unit gap.
    top->setPosition(centre.x, centre.y + 290.f);
    layer->addChild(top.get());
    auto bottom = picture("1-1a.jpg", pictureSize, {120, 200, 150, 255});
    bottom->setPosition(centre.x, centre.y - 290.f);
    layer->addChild(bottom.get());

    auto follower = mark(120.f);
    follower->setPosition(centre);
    follower->setVisible(false);
    layer->addChild(follower.get(), 10);
    // Does not own the node: it is usable only while the layer keeps the follower as a child.
    m_follower = follower.get();

    auto touches = stage::events::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](stage::events::Touch* touch, stage::events::Event*) {
        m_follower->setPosition(touch->getLocation());
        m_follower->setVisible(true);
        addMark(touch->getLocation());
        return true;
    };
    touches->onTouchMoved = [this](stage::events::Touch* touch, stage::events::Event*) {
        m_follower->setPosition(touch->getLocation());
    };
    touches->onTouchEnded = [this](stage::events::Touch*, stage::events::Event*) {
        m_follower->setVisible(false);
    };
    // Copies the handler, so it must follow the assignment above. A cancelled touch then hides the
    // follower too.
    touches->onTouchCancelled = touches->onTouchEnded;
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touches, layer.get());

    auto keys = stage::events::EventListenerKeyboard::create();
    keys->onKeyReleased = [](stage::events::KeyCode key, stage::events::Event*) {
        if (key == stage::events::KeyCode::Back) {
            Director::getInstance().end();
        }
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, layer.get());
    return true;
}

void DemoScene::addMark(Vec2 designPoint) {
    auto m = mark(48.f);
    m->setPosition(designPoint);
    // Order 5 puts marks above the pictures and below the follower at 10.
    getChildren().front()->addChild(m.get(), 5);
    // Growing and fading run together for 0.6 s, then the node removes itself; otherwise every
    // click would leave an invisible child behind.
    m->runAction(stage::actions::Sequence::create(
        {stage::actions::Spawn::create(
             {stage::actions::ScaleTo::create(0.6f, 2.f), stage::actions::FadeTo::create(0.6f, 0)}),
         stage::actions::RemoveSelf::create()}));
}

bool DemoScene::App::applicationDidFinishLaunching() {
    Director& director = Director::getInstance();
    if (!director.hasView()) {
        director.createView("spotdiff demo");
    }
    director.setAnimationInterval(1.0 / 60.0);
    for (const char* folder : {"ui", "pic", "level", "ad", "music"}) {
        stage::io::FileUtils::getInstance().addSearchPath(folder, true);
    }
    const Size frame = director.getFrameSize();
    // The larger ratio wins, so the design area covers at least 750x1334 at the frame's own
    // proportions. A 1500x2668 frame gives 0.5 and exactly 750x1334; a 1500x2000 frame gives 0.667
    // and about 1000x1334.
    const float s = std::max(750.f / frame.width, 1334.f / frame.height);
    director.setDesignResolutionSize(frame.width * s, frame.height * s,
                                     stage::scene::ResolutionPolicy::ShowAll);
    auto scene = create();
    if (!scene) {
        return false;
    }
    director.runWithScene(scene);
    return true;
}

void DemoScene::App::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
}

void DemoScene::App::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
}

void DemoScene::startup() {
    // Static, so the App outlives this call and is constructed once; the host looks it up through
    // Application::getInstance right after the hook returns.
    static App app;
    stage::log("demo scene: the game's application is not plugged in yet");
}

} // namespace spotdiff::desktop
