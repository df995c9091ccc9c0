/*
 * Checks that the director sends a frame to the renderer when something visible has changed, a
 * redraw is asked for or the renderer is replaced, and skips the frame otherwise. The fixture runs
 * a scene holding one 8 x 8 sprite, with a renderer that counts the frames it is given. Tests
 * advance time through drawnOver() and compare counts. A test that measures a change first spends
 * one step on the opening frame, which would otherwise be counted as the change's own.
 */
#include "engine/scene/Director.hpp"

#include "engine/actions/MoveBy.hpp"
#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace stage;
using stage::backend::headless::NullRenderer;
using stage::render::Texture;
using stage::scene::Director;
using stage::scene::Scene;
using stage::scene::Sprite;

RefPtr<Texture> solid(int w, int h, std::uint8_t value) {
    return Texture::create(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), value),
                           "solid");
}

class DirectorIdleTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the renderer, scene and sprite below and
    // destroyed after them.
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        scene = Scene::create();
        sprite = Sprite::createWithTexture(solid(8, 8, 200));
        scene->addChild(sprite.get());
        Director::getInstance().runWithScene(scene);
        Director::getInstance().setRenderer(&renderer);
    }
    // Frames sent to the renderer over `n` steps of 1/60 s.
    int drawnOver(int n) {
        const int before = renderer.framesBegun();
        for (int i = 0; i < n; ++i) {
            Director::getInstance().step(1.0 / 60.0);
        }
        return renderer.framesBegun() - before;
    }

    NullRenderer renderer;
    RefPtr<Scene> scene;
    RefPtr<Sprite> sprite;
};

TEST_F(DirectorIdleTest, AStillSceneIsDrawnOnceAndThenNotAgain) {
    EXPECT_EQ(drawnOver(1), 1);
    EXPECT_EQ(drawnOver(600), 0);
    // Steps are counted whether or not they draw: 1 + 600 here, against a single drawn frame.
    EXPECT_EQ(Director::getInstance().getFrameCount(), 601u);
    EXPECT_EQ(Director::getInstance().getDrawnFrameCount(), 1u);
    // The renderer still holds the frame it was last given.
    ASSERT_EQ(renderer.quads().size(), 1u);
}

TEST_F(DirectorIdleTest, EveryVisibleChangeIsDrawnOnce) {
    drawnOver(1);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    RefPtr<Texture> other = solid(8, 8, 90);
    // The cases run in order on the same scene and build on each other: "shown" is a change only
    // because "hidden" ran just before it.
    const std::vector<Case> cases = {
        {"position", [&] { sprite->setPosition(3.f, 4.f); }},
        {"opacity", [&] { sprite->setOpacity(100); }},
        {"colour",
         [&] {
             sprite->setColor({10, 20, 30});
         }},
        {"hidden", [&] { sprite->setVisible(false); }},
        {"shown", [&] { sprite->setVisible(true); }},
        {"texture", [&] { sprite->setTexture(other); }},
        {"new child", [&] { scene->addChild(Sprite::createWithTexture(other).get()); }},
        {"frame size",
         [] {
             Director::getInstance().changeFrameSize({800.f, 1334.f});
         }},
        {"asked for", [] { Director::getInstance().requestRedraw(); }},
        {"new renderer",
         [] {
             // Static because the director is given its address and still draws to it after this
             // lambda has returned.
             static NullRenderer second;
             Director::getInstance().setRenderer(&second);
         }},
    };
    for (const Case& c : cases) {
        // Read from the director, not the fixture's renderer, whose count stops rising once the
        // last case swaps in another one.
        const int before = static_cast<int>(Director::getInstance().getDrawnFrameCount());
        c.change();
        // One of the five steps draws the change; the other four must draw nothing.
        drawnOver(5);
        EXPECT_EQ(static_cast<int>(Director::getInstance().getDrawnFrameCount()) - before, 1) << c.what;
    }
}

TEST_F(DirectorIdleTest, AnEditThatEndsWhereItStartedDrawsNothing) {
    drawnOver(1);
    // No step runs between the two moves, so the next one finds the sprite where it was last
    // drawn.
    sprite->setPosition(5.f, 5.f);
    sprite->setPosition(0.f, 0.f);
    EXPECT_EQ(drawnOver(3), 0);
}

TEST_F(DirectorIdleTest, ARunningActionDrawsEveryStepUntilItEnds) {
    drawnOver(1);
    // 0.5 s is 30 steps of 1/60 s, about 2 points each.
    sprite->runAction(actions::MoveBy::create(0.5f, {60.f, 0.f}));
    // 30 steps move it; the one after that finds it where the last one left it.
    EXPECT_EQ(drawnOver(30), 30);
    EXPECT_EQ(drawnOver(60), 0);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 60.f);
}

TEST_F(DirectorIdleTest, ATextureMadeWhereAFreedOneWasIsStillAChange) {
    RefPtr<Texture> shown = solid(8, 8, 1);
    const Texture* where = shown.get();
    sprite->setTexture(shown);
    drawnOver(1);
    // The drawn texture goes, without a frame in between, and a new one is made until one lands
    // at its address.
    RefPtr<Texture> keep = solid(8, 8, 2);
    sprite->setTexture(keep);
    shown.reset();
    RefPtr<Texture> again;
    // Each new texture is made while `again` still holds the previous one, so two tries in a row
    // cannot get the same address.
    for (int i = 0; i < 64 && again.get() != where; ++i) {
        again = solid(8, 8, 3);
    }
    if (again.get() != where) {
        GTEST_SKIP() << "the allocator never gave the address back";
    }
    sprite->setTexture(again);
    EXPECT_EQ(drawnOver(1), 1);
}

} // namespace
