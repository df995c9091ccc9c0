#include "app/AppDelegate.hpp"

#include "app/HelloWorld.hpp"
#include "data/FindsMerge.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

#include <memory>

namespace spotdiff::app {

using stage::scene::Director;

stage::scene::ContextAttributes AppDelegate::contextAttributes() const {
    return {8, 8, 8, 8, 24, 8};
}

stage::Size AppDelegate::designSizeForFrame(stage::Size frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        return {750.f, 1334.f};
    }
    const float sx = 750.f / frame.width;
    const float sy = 1334.f / frame.height;
    const float s = sx < sy ? sy : sx;
    return {frame.width * s, frame.height * s};
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Finds kept in memory during a long lock meet the other copy's in the file.
    data::FindsMerge::install();
    Director& director = Director::getInstance();
    if (!director.hasView()) {
        director.createView(kGameTitle);
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    // The same rule lays the game out again when the frame changes shape while running.
    director.setDesignRule(designSizeForFrame);
    const stage::Size design = designSizeForFrame(director.getFrameSize());
    director.setDesignResolutionSize(design.width, design.height, stage::scene::ResolutionPolicy::ShowAll);
    director.runWithScene(HelloWorld::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance().stopAnimation();
    // A game in the background may be killed without notice: close the store so that its main file
    // holds everything. The next write opens it again.
    stage::io::UserDefault::suspend();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance().startAnimation();
}

void startup() {
    stage::logTagged("main", "spotdiff native start-up");
    // The delegate lives as long as the engine that runs it.
    stage::Engine& engine = stage::Engine::current("spotdiff::app::startup");
    if (!engine.application()) {
        engine.setApplication(std::make_unique<AppDelegate>());
    }
}

} // namespace spotdiff::app
