#pragma once

#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage::test_support {

// A running scene with a recording renderer, and sprite frames made in memory so widget tests need no
// image files. Each test gets a fresh engine.
class UiFixture : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        scene = scene::Scene::create();
        director().runWithScene(scene);
        director().setRenderer(&renderer);
    }

    static scene::Director& director() { return scene::Director::getInstance(); }

    // Registers a w x h frame called `name`, on a texture of the same name.
    static void addFrame(const std::string& name, int w, int h) {
        auto texture = render::Texture::create(
            w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255), name);
        render::SpriteFrameCache::getInstance().addSpriteFrame(
            render::SpriteFrame::createWithTexture(texture), name);
    }

    const std::vector<backend::headless::NullRenderer::DrawnQuad>& draw() {
        director().drawScene();
        return renderer.quads();
    }

    void tap(Vec2 p, int id = 1) {
        director().getEventDispatcher().touchBegan(id, p);
        director().getEventDispatcher().touchEnded(id, p);
    }
    void drag(Vec2 from, Vec2 to, int steps = 4, int id = 1) {
        auto& events = director().getEventDispatcher();
        events.touchBegan(id, from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events.touchMoved(id, from + (to - from) * t);
        }
        events.touchEnded(id, to);
    }
    // Advances whole frames of 1/60 s.
    void advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            director().step(1.0 / 60.0);
        }
    }

    backend::headless::NullRenderer renderer;
    RefPtr<scene::Scene> scene;
};

} // namespace stage::test_support
