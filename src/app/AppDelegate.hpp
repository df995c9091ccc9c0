#pragma once

#include "engine/base/Math.hpp"
#include "engine/scene/Application.hpp"

namespace spotdiff::app {

// The game's application object: sets up the view and runs the loading scene.
class AppDelegate : public stage::scene::Application {
public:
    // 8 bits per colour channel and alpha, 24-bit depth, 8-bit stencil.
    stage::scene::ContextAttributes contextAttributes() const override;
    // Frame interval 1/60 s, the design resolution from the frame size, then the loading scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and suspends the store (every value is stored when it changes; closing
    // it leaves them all in its main file).
    void applicationDidEnterBackground() override;
    // Starts the frame loop again; the store reopens at its next use.
    void applicationWillEnterForeground() override;

    // The game's name, the title of a desktop window the view opens.
    static constexpr const char* kGameTitle = "Spot the Difference";

    // The design size for a frame of w x h pixels: 750 x 1334 widened to the frame's aspect ratio.
    static stage::Size designSizeForFrame(stage::Size frame);
};

// The start-up hook the host calls once: logs under the tag "main" and installs the delegate in the
// live engine (once; a second call keeps the first).
void startup();

} // namespace spotdiff::app
