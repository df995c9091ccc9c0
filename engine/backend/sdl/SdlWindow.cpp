#include "engine/backend/sdl/SdlWindow.hpp"

#include "engine/backend/sdl/FrameFit.hpp"
#include "engine/backend/sdl/SdlRenderer.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"

namespace stage::backend::sdl {

std::unique_ptr<SdlWindow> SdlWindow::open(scene::Director& director, const std::string& title,
                                           std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = stage::format("no display: %s", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to its invisible drivers; a window there would run unseen
    // forever. They count only when asked for by name (tests use the offscreen one).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // The requested name is compared without regard to case, so SDL_VIDEODRIVER set to "Dummy"
    // lets the dummy driver through.
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(requested && SDL_strcasecmp(requested, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = stage::format("no display (only SDL's %s video driver is available)", driver);
        return nullptr;
    }
    SDL_Rect usable{0, 0, 0, 0};
    // The full desktop mode stands in when the usable area cannot be had. If that fails too and
    // the width is still 0, the window is created at the frame's own size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            usable = {0, 0, mode.w, mode.h};
        }
    }
    const Size frame = director.getFrameSize();
    const Size size =
        usable.w > 0 ? FrameFit::windowSizeFor(
                           frame, {static_cast<float>(usable.w), static_cast<float>(usable.h)}, kScreenMargin)
                     : frame;
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      static_cast<int>(size.width), static_cast<int>(size.height),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        error = stage::format("cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // From here on the destructor releases the window and the video subsystem, so a renderer
    // failure only has to return. The exits between the successful init and this point quit the
    // subsystem themselves.
    std::unique_ptr<SdlWindow> result(new SdlWindow(director, std::move(window)));
    result->m_renderer = SdlRenderer::create(result->m_window.get(), error);
    if (!result->m_renderer) {
        return nullptr;
    }
    // Has to follow the renderer's creation, because the output size is read from it.
    result->updateGeometry();
    stage::log("window %dx%d for a %gx%g frame (%s, %s renderer)", static_cast<int>(size.width),
               static_cast<int>(size.height), frame.width, frame.height, SDL_GetCurrentVideoDriver(),
               result->m_renderer->name().c_str());
    return result;
}

SdlWindow::SdlWindow(scene::Director& director, WindowPtr window)
    : m_director(director), m_window(std::move(window)), m_input(director) {
}

SdlWindow::~SdlWindow() {
    // The renderer and its textures go before the window they draw into, and both before video.
    m_renderer.reset();
    m_window.reset();
    // Balances the init in open(). SDL counts subsystem users, so another part of the process that
    // initialised video keeps it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlWindow::sizeInUnits() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::updateGeometry() {
    m_input.setWindowGeometry(sizeInUnits(), m_renderer->outputSize());
}

// The input reads the director's frame size at each mapping, so it needs only the window sizes
// here and follows the reshaped frame by itself.
void SdlWindow::followWindowShape() {
    updateGeometry();
    m_director.changeFrameSize(FrameFit::frameFollowing(m_director.getFrameSize(), m_renderer->outputSize()));
}

bool SdlWindow::pumpEvents() {
    // Geometry can change without a resize event (moving to a screen of another density).
    updateGeometry();
    SDL_Event event;
    // A close event does not stop the loop: events queued behind it are still delivered before the
    // caller learns of it.
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
    return !m_closed;
}

void SdlWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground();
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground();
        return;
    case SDL_RENDER_TARGETS_RESET:
        // A GPU device reset or a lost GL context took the render targets' texels (the frames put
        // together from pieces): they are made again, and the still frame drawn again with them.
        m_renderer->renderTargetsReset();
        m_director.requestRedraw();
        return;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone: uploaded again, and the still frame drawn again with them.
        m_renderer->deviceReset();
        m_director.requestRedraw();
        return;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != SDL_GetWindowID(m_window.get())) {
            return;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_closed = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            goBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            goForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            followWindowShape();
            m_director.requestRedraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone: the still frame is drawn and presented again.
            m_director.requestRedraw();
            break;
        default:
            break;
        }
        m_input.handleEvent(event);
        return;
    default:
        m_input.handleEvent(event);
        return;
    }
}

// One trip to the background can be reported more than once, for example as minimized and then
// hidden; the flag lets only the first report through. It is set before the callback runs, so a
// nested call returns at once.
void SdlWindow::goBackground() {
    if (m_background) {
        return;
    }
    m_background = true;
    if (m_lifecycle.onBackground) {
        m_lifecycle.onBackground();
    }
}

// Acts only after a goBackground, so maximizing a window that is already in the foreground calls
// nothing.
void SdlWindow::goForeground() {
    if (!m_background) {
        return;
    }
    m_background = false;
    if (m_lifecycle.onForeground) {
        m_lifecycle.onForeground();
    }
}

} // namespace stage::backend::sdl
