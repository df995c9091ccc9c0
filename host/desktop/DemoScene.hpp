#pragma once

#include "engine/scene/Application.hpp"
#include "engine/scene/Scene.hpp"

namespace spotdiff::desktop {

// A stand-in for the game until its application layer is plugged into the host: one layer with the
// first picture pair and the sprite atlas from the asset root (solid panels where they are missing),
// a marker that follows the mouse while it is pressed, and a fading mark at every click. The back
// key ends the director.
class DemoScene : public stage::scene::Scene {
public:
    static stage::RefPtr<DemoScene> create();
    bool init() override;

    // Launches the demo as the application would: 1/60 s frames, the design size widened to the
    // frame's aspect ratio, then this scene.
    class App final : public stage::scene::Application {
    public:
        bool applicationDidFinishLaunching() override;
        void applicationDidEnterBackground() override;
        void applicationWillEnterForeground() override;
    };
    // The start-up hook for the host: registers a process-wide App.
    static void startup();

private:
    void addMark(stage::Vec2 designPoint);

    stage::scene::Node* m_follower = nullptr;
};

} // namespace spotdiff::desktop
