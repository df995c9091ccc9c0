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
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"

#include <algorithm>
#include <memory>

namespace spotdiff::desktop {
namespace {

using stage::RefPtr;
using stage::Size;
using stage::Vec2;
using stage::render::Texture;
using stage::scene::Director;
using stage::scene::Node;

RefPtr<Texture> loadTexture(const std::string& name) {
    const auto* decoder = stage::render::ImageDecoder::current();
    const auto bytes = stage::io::FileUtils::getInstance().getDataFromFile(name);
    if (!decoder || bytes.empty()) {
        return nullptr;
    }
    std::string error;
    auto image = decoder->decode(bytes, error);
    if (!image) {
        stage::log("demo: %s: %s", name.c_str(), error.c_str());
        return nullptr;
    }
    return Texture::create(image->width, image->height, std::move(image->pixels), name);
}

// A rectangle of content size, filled with a whole texture or, without one, with its colour.
class QuadNode : public Node {
public:
    static RefPtr<QuadNode> create(RefPtr<Texture> texture, Size size, stage::Color3B color) {
        RefPtr<QuadNode> node(new QuadNode());
        node->init();
        node->m_texture = std::move(texture);
        node->setContentSize(size);
        node->setColor(color);
        node->setAnchorPoint({0.5f, 0.5f});
        return node;
    }

    void draw(stage::render::Renderer& renderer, const stage::Affine& nodeToWorld, float alpha) override {
        stage::render::Quad quad;
        quad.texture = m_texture.get();
        if (m_texture) {
            quad.source = {0.f, 0.f, static_cast<float>(m_texture->width()),
                           static_cast<float>(m_texture->height())};
        }
        quad.transform = nodeToWorld;
        quad.size = getContentSize();
        const stage::Color3B c = getColor();
        quad.color = {c.r, c.g, c.b, static_cast<std::uint8_t>(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f)};
        renderer.drawQuad(quad);
    }

private:
    RefPtr<Texture> m_texture;
};

// A picture, or a placeholder panel of the same size when the file is missing.
RefPtr<QuadNode> picture(const std::string& name, Size size, stage::Color3B placeholder) {
    auto texture = loadTexture(name);
    return QuadNode::create(texture, size, texture ? stage::Color3B{} : placeholder);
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
    addChild(layer.get());

    auto backdrop = QuadNode::create(nullptr, win, {255, 236, 200});
    backdrop->setPosition(centre);
    layer->addChild(backdrop.get(), -1);

    const Size pictureSize{590.f, 550.f};
    auto top = picture("pic/1-1.jpg", pictureSize, {120, 180, 230});
    top->setPosition(centre.x, centre.y + 290.f);
    layer->addChild(top.get());
    auto bottom = picture("pic/1-1a.jpg", pictureSize, {120, 200, 150});
    bottom->setPosition(centre.x, centre.y - 290.f);
    layer->addChild(bottom.get());

    auto follower = picture("ui/all_image.png", {140.f, 140.f}, {230, 90, 60});
    follower->setPosition(centre);
    follower->setVisible(false);
    layer->addChild(follower.get(), 10);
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
    auto mark = QuadNode::create(nullptr, {36.f, 36.f}, {220, 30, 40});
    mark->setPosition(designPoint);
    mark->setRotation(45.f);
    getChildren().front()->addChild(mark.get(), 5);
    mark->runAction(stage::actions::Sequence::create(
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
    const Size frame = director.getFrameSize();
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
    static App app;
    stage::log("demo scene: the game's application is not plugged in yet");
}

} // namespace spotdiff::desktop
