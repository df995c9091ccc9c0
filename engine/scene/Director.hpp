#pragma once

#include "engine/actions/ActionManager.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/FrameRecord.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/scene/WindowPlacement.hpp"

#include <functional>
#include <memory>
#include <string>

namespace stage {
class Engine;
}
namespace stage::render {
class Renderer;
}

namespace stage::scene {

class Scene;

// How the design area maps onto the frame. ShowAll scales uniformly so the whole design area is
// visible, centred, with bars on the sides that do not match.
enum class ResolutionPolicy { ShowAll };

// Runs the game: the running scene, the frame loop, the scheduler, the actions and the events.
// One main-loop step is: scene swap, timers, actions, draw. Input is delivered by the host to the
// event dispatcher before it calls the step. Frame time comes from stage::clock().
class Director {
public:
    // The live stage::Engine's director.
    static Director& getInstance();
    // The same, or null when no engine is live (for clean-up paths such as node destructors).
    static Director* peekInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

    // Creates the window view. The host registers how (a window titled `title`); returns false when it
    // cannot, in which case the host runs without one.
    using ViewFactory = std::function<bool(const std::string& title)>;
    void setViewFactory(ViewFactory factory) { m_viewFactory = std::move(factory); }
    // Whether a view exists; a host that made its own view before launching sets it.
    bool hasView() const { return m_hasView; }
    void setHasView(bool has) { m_hasView = has; }
    bool createView(const std::string& title);

    // The window's drawable size in pixels. Default 750 x 1334.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return m_frameSize; }
    // How the game picks its design size for a frame (in pixels); none by default. Set at launch so
    // that a frame change at run time lays out the same way.
    using DesignRule = std::function<Size(Size framePixels)>;
    void setDesignRule(DesignRule rule) { m_designRule = std::move(rule); }
    // The frame changed while running (a resized window, a rotation): sets the frame size, the design
    // size from the design rule (kept without one), cuts the safe area to the new frame and then
    // dispatches the custom event kFrameChangedEvent so screens can re-place themselves. An empty
    // size is ignored; an unchanged one changes nothing and dispatches nothing. The running (and
    // the next) scene is given the new window size.
    void changeFrameSize(Size pixels);
    static constexpr const char* kFrameChangedEvent = "director_frame_changed";
    // Default: the frame size, ShowAll.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    // The design size (the size the game lays out in).
    Size getWinSize() const { return m_designSize; }
    // The part of the design area that is visible; the whole of it under ShowAll.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    // Where the design area lies in the frame, in pixels, origin top-left.
    Rect getViewport() const;
    // Converts a frame pixel (origin top-left) to design points (origin bottom-left).
    Vec2 convertFrameToDesign(Vec2 framePixel) const;

    // What the display reserves at the frame's top and bottom, in frame pixels (negative counts as
    // 0, more than the frame is cut to it); default none. Read back in design points.
    void setSafeAreaInsets(SafeAreaInsets framePixels);
    SafeAreaInsets getSafeAreaInsets() const;
    // Grows whenever the visible size or the safe area changes; nodes placed against the window
    // (Node::setWindowFit) remake their transforms when it moves.
    std::uint64_t getPlacementGeneration() const { return m_placementGeneration; }

    // Seconds between frames; default 1/60.
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }

    // Runs the first scene at once.
    void runWithScene(RefPtr<Scene> scene);
    // Replaces the running scene at the start of the next step (never in the middle of a callback).
    void replaceScene(RefPtr<Scene> scene);
    Scene* getRunningScene() const { return m_runningScene.get(); }

    // While stopped, steps do nothing: no timers, no actions, no drawing.
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }

    // Ends the director: the running scene leaves the stage and every timer, action and listener
    // is dropped. Hosts stop their loop when isEnded() is true and exit with exitStatus(): 0 for a
    // normal end, non-zero for a stop the game cannot go on from.
    void end(int exitStatus = 0);
    bool isEnded() const { return m_ended; }
    int exitStatus() const { return m_exitStatus; }

    // One main-loop step, with the time since the last step read from stage::clock().
    void mainLoop();
    // One main-loop step of dt seconds.
    void step(double dt);
    // Draws the running scene with the renderer, if one is set, when it would look different from
    // the frame the renderer last drew: the scene is walked every time, but a frame that would send
    // the same quads and clips as the last one is not sent at all, so a screen where nothing moves
    // costs no drawing and no present. A new renderer, a frame or design size change and
    // requestRedraw() make the next call draw whatever it finds.
    void drawScene();
    // The next drawScene draws even an unchanged frame (a window uncovered, a screenshot of a
    // buffer that was presented, a benchmark timing every frame).
    void requestRedraw() { m_redraw = true; }
    // Non-owning; null draws nothing.
    void setRenderer(render::Renderer* renderer);
    render::Renderer* getRenderer() const { return m_renderer; }
    // Main-loop steps run.
    std::uint64_t getFrameCount() const { return m_frames; }
    // Frames actually sent to a renderer.
    std::uint64_t getDrawnFrameCount() const { return m_framesDrawn; }

    Scheduler& getScheduler() { return m_scheduler; }
    actions::ActionManager& getActionManager() { return m_actions; }
    events::EventDispatcher& getEventDispatcher() { return m_dispatcher; }

private:
    friend class stage::Engine;
    Director();
    void swapScene();
    // Drops the running scene and every timer, action and listener (the engine does, as it goes).
    void purge();

    Size m_frameSize{750.f, 1334.f};
    Size m_designSize{750.f, 1334.f};
    SafeAreaInsets m_safeArea;
    // As the host gave it, so a taller frame gets back what a shorter one cut.
    SafeAreaInsets m_safeAreaAsGiven;
    DesignRule m_designRule;
    std::uint64_t m_placementGeneration = 1;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_ended = false;
    int m_exitStatus = 0;
    double m_lastTime = -1.0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_framesDrawn = 0;
    render::Renderer* m_renderer = nullptr;
    // The frame being looked at, and the one the renderer last drew.
    render::FrameRecord m_record;
    render::FrameRecord m_shown;
    bool m_redraw = true;
    ViewFactory m_viewFactory;
    bool m_hasView = false;

    Scheduler m_scheduler;
    actions::ActionManager m_actions;
    events::EventDispatcher m_dispatcher;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
};

} // namespace stage::scene
