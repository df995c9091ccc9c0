#include "host/desktop/WindowLoop.hpp"

#include "engine/backend/sdl/SdlRenderer.hpp"
#include "engine/backend/sdl/SdlWindow.hpp"
#include "engine/base/Clock.hpp"
#include "engine/scene/Director.hpp"

#include <SDL.h>

#include <cmath>

namespace spotdiff::desktop {

bool WindowLoop::run(std::optional<int> frames, const std::string& screenshot) {
    bool ok = true;
    while (!m_director.isEnded() && m_window.pumpEvents()) {
        const bool last = frames && m_frames + 1 >= static_cast<std::uint64_t>(*frames);
        if (last && !screenshot.empty()) {
            // The screenshot reads the frame drawn in this step, even if the screen is still.
            m_director.requestRedraw();
        }
        m_director.mainLoop();
        ++m_frames;
        if (last && !screenshot.empty()) {
            ok = m_window.renderer().writePng(screenshot);
        }
        m_window.renderer().present();
        if (last) {
            break;
        }
        sleepUntilNextFrame();
    }
    return ok;
}

void WindowLoop::sleepUntilNextFrame() {
    const double interval = m_director.getAnimationInterval();
    const double now = stage::clock().monotonicSeconds();
    // Deadlines advance by whole intervals so the rate does not drift; after a stall (a slow frame,
    // a dragged window) the schedule restarts from now instead of racing to catch up.
    if (m_nextFrame < 0 || now - m_nextFrame > interval) {
        m_nextFrame = now;
    }
    m_nextFrame += interval;
    const double wait = m_nextFrame - now;
    if (wait > 0) {
        SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000.0)));
    }
}

} // namespace spotdiff::desktop
