#pragma once

#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/backend/sdl/SdlInput.hpp"
#include "engine/base/Math.hpp"

#include <functional>
#include <memory>
#include <string>

namespace stage::scene {
class Director;
}

namespace stage::backend::sdl {

class SdlRenderer;

// The desktop window: a resizable portrait window sized to fit the screen, its renderer, and the
// event pump that feeds input to the director's dispatcher.
//
// The director's frame size is the size the game asked for; the window may be smaller (it is fitted
// to the display), and drawing and input are scaled between the two. When the user resizes the
// window to another shape, the frame follows it (its height kept, its width taken to the window's
// aspect: FrameFit::frameFollowing) and the director lays the game out again for it. When the
// renderer loses its render targets' texels or its whole device (SDL_RENDER_TARGETS_RESET,
// SDL_RENDER_DEVICE_RESET), what it lost is made again and the frame drawn again.
class SdlWindow {
public:
    // Host callbacks for the application going to the background (minimised, hidden, or the platform
    // says so) and coming back. Each is called once per change.
    struct Lifecycle {
        std::function<void()> onBackground;
        std::function<void()> onForeground;
    };

    // Opens a window for the director's current frame size. Null, with the reason in `error`, when
    // SDL has no display or cannot create the window or a renderer for it.
    static std::unique_ptr<SdlWindow> open(scene::Director& director, const std::string& title,
                                           std::string& error);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SdlRenderer& renderer() { return *m_renderer; }
    SdlInput& input() { return m_input; }
    void setLifecycle(Lifecycle lifecycle) { m_lifecycle = std::move(lifecycle); }

    // Handles every pending event. False once the window has been closed (or SDL asked to quit).
    bool pumpEvents();
    // Handles one event, as pumpEvents does for each.
    void handleEvent(const SDL_Event& event);
    bool isClosed() const { return m_closed; }
    bool isInBackground() const { return m_background; }

    SDL_Window* handle() const { return m_window.get(); }
    // Size in the units mouse events use.
    Size sizeInUnits() const;

    // Margin kept free around the window on the display, in screen units.
    static constexpr float kScreenMargin = 48.f;

private:
    SdlWindow(scene::Director& director, WindowPtr window);
    void updateGeometry();
    void followWindowShape();
    void goBackground();
    void goForeground();

    scene::Director& m_director;
    WindowPtr m_window;
    std::unique_ptr<SdlRenderer> m_renderer;
    SdlInput m_input;
    Lifecycle m_lifecycle;
    bool m_background = false;
    bool m_closed = false;
};

} // namespace stage::backend::sdl
