#include "core/GameUtil.hpp"
#include "engine/backend/headless/VirtualClock.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using spotdiff::core::GameUtil;
using stage::Vec2;
using stage::scene::Director;
using DeviceClass = GameUtil::DeviceClass;

double trueRate(float p) {
    constexpr int kRuns = 200000;
    int hits = 0;
    for (int i = 0; i < kRuns; ++i) {
        hits += GameUtil::getRandomBoolean(p) ? 1 : 0;
    }
    return static_cast<double>(hits) / kRuns;
}

TEST(GameUtilRandom, CoinRatesOverALongRun) {
    srand48(20240601);
    const struct {
        float p;
        double rate;
    } cases[] = {
        {0.5f, 0.6},
        {0.f, 0.1},
        {0.05f, 0.1},
        {0.7f, 0.7}, // 0.7f and 0.9f times 10 in double are just below 7 and 9
        {0.9f, 0.9},
        {0.95f, 1.0},
        {1.0f, 1.0},
        {5.f, 1.0},
        {-0.2f, 0.0},
        {-1e30f, 0.0},
        {std::numeric_limits<float>::quiet_NaN(), 0.0},
        {std::numeric_limits<float>::infinity(), 1.0},
    };
    for (const auto& c : cases) {
        const double rate = trueRate(c.p);
        if (c.rate == 0.0 || c.rate == 1.0) {
            EXPECT_EQ(rate, c.rate) << c.p;
        } else {
            EXPECT_NEAR(rate, c.rate, 0.005) << c.p;
        }
    }
}

TEST(GameUtilRandom, SeedAndSecondsComeFromTheEngineClock) {
    // 1.8e9 s is 1800000000000000 us, whose low 32 bits read as a signed integer are 681082880.
    stage::backend::headless::VirtualClock clock(1.8e9);
    stage::setClock(&clock);
    GameUtil::initRandSeed();
    const long first = lrand48();
    srand48(681082880);
    EXPECT_EQ(first, lrand48());

    clock.advance(90.75);
    EXPECT_EQ(GameUtil::getCurrentTime(), 1800000090L);
    EXPECT_EQ(GameUtil::getNowTime(), GameUtil::getCurrentTime());
    stage::setClock(nullptr);
}

TEST(GameUtilTouch, StrictSquareTolerance) {
    const struct {
        Vec2 a, b;
        bool in;
    } cases[] = {
        {{100, 100}, {139.9f, 60.1f}, true}, {{100, 100}, {140, 100}, false}, {{100, 100}, {100, 60}, false},
        {{100, 100}, {61, 139}, true},       {{100, 100}, {60, 100}, false},  {{100, 100}, {100, 140}, false},
        {{100, 100}, {100, 100}, true},      {{-39, -39}, {0, 0}, true},      {{0, 0}, {-40, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtil::touchInRange(c.a, c.b), c.in)
            << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
    }
}

TEST(GameUtilDevice, ClassTable) {
    const struct {
        stage::Size size;
        DeviceClass cls;
    } cases[] = {
        {{750, 1334}, DeviceClass::Phone},
        {{1334, 750}, DeviceClass::Phone},
        {{768, 1024}, DeviceClass::Pad},
        {{1024, 768}, DeviceClass::Pad},
        {{1000, 1500}, DeviceClass::Other},
        {{1500, 1000}, DeviceClass::Other},
        {{800, 800}, DeviceClass::Pad},
        {{100, 152}, DeviceClass::Phone},
        {{100, 151}, DeviceClass::Other},
        // 149 / 100 in float is a hair above 1.49 in double, so it is not a pad.
        {{100, 149}, DeviceClass::Other},
        {{100, 148}, DeviceClass::Pad},
        {{0, 0}, DeviceClass::Other},
        {{100, 0}, DeviceClass::Phone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtil::deviceClassFor(c.size), c.cls) << c.size.width << "x" << c.size.height;
    }
}

// A view that changes shape (a foldable opened, a window resized) changes the class at once.
TEST(GameUtilDevice, FollowsTheVisibleSizeAsItChanges) {
    const spotdiff::testing::FreshEngine engine;
    Director::getInstance().setDesignResolutionSize(768, 1024, stage::scene::ResolutionPolicy::ShowAll);
    EXPECT_TRUE(GameUtil::isPad());
    EXPECT_FALSE(GameUtil::isPhone());
    Director::getInstance().setDesignResolutionSize(750, 1334, stage::scene::ResolutionPolicy::ShowAll);
    EXPECT_FALSE(GameUtil::isPad());
    EXPECT_TRUE(GameUtil::isPhone());
    Director::getInstance().setDesignResolutionSize(1000, 1500, stage::scene::ResolutionPolicy::ShowAll);
    EXPECT_EQ(GameUtil::deviceClass(), GameUtil::DeviceClass::Other);
}

TEST(GameUtilShake, PulsesAndEndsAtScaleOne) {
    const spotdiff::testing::FreshEngine engine;
    auto scene = stage::scene::Scene::create();
    Director::getInstance().runWithScene(scene);
    auto node = stage::scene::Node::create();
    scene->addChild(node.get());
    node->setScale(3.f);

    GameUtil::shake(nullptr, 1.2f, 0.8f);
    GameUtil::shake(node.get(), 1.2f, 0.8f);
    const float expected[] = {1.2f, 0.8f, 1.f};
    for (float e : expected) {
        Director::getInstance().step(0.1);
        EXPECT_FLOAT_EQ(node->getScaleX(), e);
        EXPECT_FLOAT_EQ(node->getScaleY(), e);
    }
    Director::getInstance().step(0.5);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
}

} // namespace
