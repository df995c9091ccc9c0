/*
 * Plays frame animations on a sprite and checks which frame shows after each Director step. The
 * fixture cuts one texture into ten rectangles side by side, so the left edge of the sprite's
 * texture rectangle tells which frame is on show. The tests cover order, timing, loops and refused
 * input.
 */
#include "engine/actions/Animate.hpp"

#include "engine/actions/Sequence.hpp"
#include "engine/render/Animation.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

namespace {

using namespace stage;
using stage::actions::Animate;
using stage::render::Animation;
using stage::render::SpriteFrame;
using stage::render::Texture;
using stage::scene::Director;
using stage::scene::Sprite;

class AnimateTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        // A strip of 10 frames, 8 texels each, like the star-burst sheet.
        sheet = Texture::create(80, 8, std::vector<std::uint8_t>(80 * 8 * 4, 255), "strip");
        for (int i = 0; i < 10; ++i) {
            // Frame i starts at x = i * 8, which makes every frame's left edge different.
            frames.push_back(SpriteFrame::create(sheet, {static_cast<float>(i * 8), 0, 8, 8}));
        }
        scene = scene::Scene::create();
        Director::getInstance().runWithScene(scene);
    }

    // Divide by 8 for the frame index: 24 is index 3.
    float shownX(const Sprite& s) const { return s.getTextureRect().origin.x; }

    RefPtr<Texture> sheet;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<scene::Scene> scene;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndEndsOnTheLast) {
    RefPtr<Sprite> sprite = Sprite::create();
    scene->addChild(sprite.get());
    sprite->runAction(Animate::create(Animation::create(frames, 0.1f)));

    std::vector<float> seen;
    // Ten frames of 0.1 s take 60 ticks; the six extra ones let the action finish and show that
    // the last frame stays.
    for (int tick = 0; tick < 66; ++tick) {
        Director::getInstance().step(1.0 / 60.0);
        // Only changes are noted, so a skipped, repeated or wrapped frame would alter the list.
        if (seen.empty() || seen.back() != shownX(*sprite)) {
            seen.push_back(shownX(*sprite));
        }
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));

    // After 0.35 s of a fresh run the fourth frame (index 3) shows.
    sprite->runAction(Animate::create(Animation::create(frames, 0.1f)));
    for (int tick = 0; tick < 21; ++tick) {
        Director::getInstance().step(1.0 / 60.0);
    }
    EXPECT_EQ(shownX(*sprite), 24.f);
}

TEST_F(AnimateTest, LoopsRepeatTheFramesAndBadAnimationsAreRefused) {
    RefPtr<Animation> twice = Animation::create({frames[0], frames[1]}, 0.5f, 2);
    ASSERT_TRUE(twice);
    // Two frames of 0.5 s, played twice, make 2 s.
    EXPECT_FLOAT_EQ(twice->getDuration(), 2.f);
    RefPtr<Sprite> sprite = Sprite::create();
    scene->addChild(sprite.get());
    sprite->runAction(Animate::create(twice));
    std::vector<float> seen;
    for (int tick = 0; tick < 8; ++tick) {
        Director::getInstance().step(0.25);
        seen.push_back(shownX(*sprite));
    }
    // Steps end at 0.25, 0.5 and so on up to 2 s. On a boundary the next frame already shows, as
    // at 0.5 (8) and 1.0 (back to 0), but at 2.0 the last frame stays instead of wrapping.
    EXPECT_EQ(seen, (std::vector<float>{0, 8, 8, 0, 0, 8, 8, 8}));

    // Creation answers null for an empty list, a null frame, a zero delay, zero loops or a missing
    // animation.
    EXPECT_FALSE(Animation::create({}, 0.1f));
    EXPECT_FALSE(Animation::create({nullptr}, 0.1f));
    EXPECT_FALSE(Animation::create(frames, 0.f));
    EXPECT_FALSE(Animation::create(frames, 0.1f, 0));
    EXPECT_FALSE(Animate::create(nullptr));
}

} // namespace
