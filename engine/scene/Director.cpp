/*
 * Drives the game frame by frame: mainLoop turns clock time into a step, which swaps in a waiting
 * scene, advances the scheduler and then the actions, and draws. Drawing records the running scene
 * and replays the recording only when it differs from the last one shown or m_redraw is set. Frame
 * size and design size together give the viewport, which the coordinate and inset conversions work
 * out afresh on each call.
 */
#include "engine/scene/Director.hpp"

#include "engine/Engine.hpp"
#include "engine/base/Clock.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <utility>

namespace stage::scene {

Director& Director::getInstance() {
    return Engine::current("Director::getInstance").director();
}

Director* Director::peekInstance() {
    Engine* engine = Engine::peek();
    return engine ? &engine->director() : nullptr;
}

Director::Director() = default;

Director::~Director() = default;

// The running scene gets its exit callbacks while m_runningScene still points to it. A scene
// queued from onExit is dropped with m_nextScene and never entered.
void Director::purge() {
    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    m_nextScene.reset();
    m_scheduler.unscheduleAll();
    m_actions.removeAllActions();
    m_dispatcher.removeAllEventListeners();
    m_runningScene.reset();
}

bool Director::createView(const std::string& title) {
    if (m_hasView) {
        return true;
    }
    // A missing or failing factory leaves this false, so a later call tries again.
    m_hasView = m_viewFactory ? m_viewFactory(title) : false;
    return m_hasView;
}

void Director::setFrameSize(Size pixels) {
    m_frameSize = pixels;
    m_redraw = true;
    ++m_placementGeneration;
}

// The policy is ignored: getViewport fits the whole design area whatever is passed. Sizes that are
// not positive are refused because the conversions divide by them.
void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width > 0 && height > 0) {
        m_designSize = {width, height};
        ++m_placementGeneration;
        m_redraw = true;
    }
}

void Director::changeFrameSize(Size pixels) {
    if (pixels.width <= 0.f || pixels.height <= 0.f || pixels == m_frameSize) {
        return;
    }
    setFrameSize(pixels);
    if (m_designRule) {
        const Size design = m_designRule(pixels);
        setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    }
    // Clamps again from the insets as given, so a top inset of 50 cut to 30 by a short frame
    // returns to 50 in a taller one.
    setSafeAreaInsets(m_safeAreaAsGiven);
    // A scene spans the window it was made for.
    for (Scene* scene : {m_runningScene.get(), m_nextScene.get()}) {
        if (scene) {
            scene->setContentSize(m_designSize);
        }
    }
    m_dispatcher.dispatchCustomEvent(kFrameChangedEvent);
}

void Director::setSafeAreaInsets(SafeAreaInsets framePixels) {
    m_safeAreaAsGiven = framePixels;
    const float h = std::max(0.f, m_frameSize.height);
    m_safeArea = {std::clamp(framePixels.top, 0.f, h), std::clamp(framePixels.bottom, 0.f, h)};
    ++m_placementGeneration;
}

SafeAreaInsets Director::getSafeAreaInsets() const {
    const Rect vp = getViewport();
    if (vp.size.height <= 0.f) {
        return {};
    }
    // Insets are frame pixels; the design area may be letterboxed inside the frame.
    const float perPixel = m_designSize.height / vp.size.height;
    // Only the part of an inset reaching past the letterbox bar counts. A 500x800 design in a
    // 1000x2000 frame has 200-pixel bars, so a top inset of 260 gives 60 * 0.5 = 30 design units.
    const float topBar = vp.origin.y;
    const float bottomBar = m_frameSize.height - vp.origin.y - vp.size.height;
    return {std::max(0.f, m_safeArea.top - topBar) * perPixel,
            std::max(0.f, m_safeArea.bottom - bottomBar) * perPixel};
}

Rect Director::getViewport() const {
    // The smaller ratio keeps both sides inside the frame; the other axis gets equal bars.
    const float scale =
        std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    const float w = m_designSize.width * scale;
    const float h = m_designSize.height * scale;
    return {(m_frameSize.width - w) * 0.5f, (m_frameSize.height - h) * 0.5f, w, h};
}

Vec2 Director::convertFrameToDesign(Vec2 p) const {
    const Rect vp = getViewport();
    const float scale = vp.size.width / m_designSize.width;
    // Frame y runs down and design y runs up, hence the subtraction.
    return {(p.x - vp.origin.x) / scale, m_designSize.height - (p.y - vp.origin.y) / scale};
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        return;
    }
    if (m_runningScene) {
        replaceScene(std::move(scene));
        return;
    }
    m_runningScene = std::move(scene);
    m_runningScene->onEnter();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (scene) {
        // The swap waits for the next step, so a second call before then displaces the first
        // scene, which never enters.
        m_nextScene = std::move(scene);
    }
}

void Director::swapScene() {
    if (!m_nextScene) {
        return;
    }
    RefPtr<Scene> old = std::move(m_runningScene);
    m_runningScene = std::move(m_nextScene);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // Releases the old scene before the new one's onEnter can load more.
    old.reset();
    m_runningScene->onEnter();
}

void Director::startAnimation() {
    m_animating = true;
    // The pause must not show up as one huge frame.
    m_lastTime = -1.0;
}

void Director::end(int exitStatus) {
    if (m_ended) {
        return;
    }
    // Set before purge, so an end() call from a scene's onExit returns at once.
    m_ended = true;
    m_exitStatus = exitStatus;
    purge();
}

void Director::mainLoop() {
    const double now = stage::clock().monotonicSeconds();
    // A negative m_lastTime means no previous frame to measure from, so one nominal interval is
    // used.
    const double dt = m_lastTime < 0 ? m_animationInterval : std::max(0.0, now - m_lastTime);
    m_lastTime = now;
    step(dt);
}

void Director::step(double dt) {
    if (m_ended || !m_animating) {
        return;
    }
    swapScene();
    m_scheduler.update(dt);
    m_actions.update(static_cast<float>(dt));
    drawScene();
    ++m_frames;
}

void Director::setRenderer(render::Renderer* renderer) {
    if (renderer != m_renderer) {
        m_renderer = renderer;
        m_redraw = true;
    }
}

void Director::drawScene() {
    if (!m_renderer || !m_runningScene) {
        return;
    }
    m_record.beginFrame(m_designSize);
    m_runningScene->visit(m_record, Affine::identity(), 1.f);
    m_record.endFrame();
    if (!m_redraw && m_record == m_shown) {
        return;
    }
    m_record.replay(*m_renderer);
    // Keeps what was just drawn for the next comparison.
    std::swap(m_record, m_shown);
    m_redraw = false;
    ++m_framesDrawn;
}

} // namespace stage::scene
