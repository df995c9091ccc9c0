/*
 * Turns SDL mouse and key events into calls on the director's event dispatcher, tracking a single
 * press in m_touching. Mouse positions are scaled from window units to output pixels, taken
 * through FrameFit into the frame, and from there to design points. The scaling uses the sizes
 * last given to setWindowGeometry, so those have to be current before events are handled.
 */
#include "engine/backend/sdl/SdlInput.hpp"

#include "engine/scene/Director.hpp"

namespace stage::backend::sdl {
namespace {

events::KeyCode translateKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return events::KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return events::KeyCode::Enter;
    case SDLK_SPACE:
        return events::KeyCode::Space;
    case SDLK_LEFT:
        return events::KeyCode::Left;
    case SDLK_RIGHT:
        return events::KeyCode::Right;
    case SDLK_UP:
        return events::KeyCode::Up;
    case SDLK_DOWN:
        return events::KeyCode::Down;
    default:
        return events::KeyCode::Unknown;
    }
}

} // namespace

void SdlInput::setWindowGeometry(Size windowUnits, Size outputPixels) {
    m_windowUnits = windowUnits;
    m_outputPixels = outputPixels;
}

// With a window 800 units wide and an output of 1600 pixels, kx is 2, so an event at x 100 becomes
// pixel 200 before FrameFit maps it. A zero window size gives factor 1 instead of a division by
// zero.
Vec2 SdlInput::windowToDesign(Vec2 p) const {
    // On high-density screens the drawable has more pixels than the window has event units.
    const float kx = m_windowUnits.width > 0 ? m_outputPixels.width / m_windowUnits.width : 1.f;
    const float ky = m_windowUnits.height > 0 ? m_outputPixels.height / m_windowUnits.height : 1.f;
    const FrameFit fit(m_director.getFrameSize(), m_outputPixels);
    return m_director.convertFrameToDesign(fit.outputToFrame({p.x * kx, p.y * ky}));
}

// The test is made in output pixels, the space of frameRect(), so the scaling here must stay the
// same as in windowToDesign.
bool SdlInput::isInsideFrame(Vec2 p) const {
    const float kx = m_windowUnits.width > 0 ? m_outputPixels.width / m_windowUnits.width : 1.f;
    const float ky = m_windowUnits.height > 0 ? m_outputPixels.height / m_windowUnits.height : 1.f;
    const Rect r = FrameFit(m_director.getFrameSize(), m_outputPixels).frameRect();
    return r.containsPoint({p.x * kx, p.y * ky});
}

void SdlInput::cancelTouch() {
    if (m_touching) {
        m_touching = false;
        m_director.getEventDispatcher().touchCancelled(0);
    }
}

bool SdlInput::handleEvent(const SDL_Event& event) {
    auto& dispatcher = m_director.getEventDispatcher();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        const Vec2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        // An ignored press still returns true, because the result says whether the event was
        // input, not whether it had an effect.
        if (event.button.button != SDL_BUTTON_LEFT || m_touching || !isInsideFrame(p)) {
            return true;
        }
        m_touching = true;
        dispatcher.touchBegan(0, windowToDesign(p));
        return true;
    }
    case SDL_MOUSEMOTION:
        // Moves are not tested against the frame, so a drag begun inside goes on reporting points
        // outside it.
        if (m_touching) {
            dispatcher.touchMoved(
                0, windowToDesign({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_touching) {
            m_touching = false;
            dispatcher.touchEnded(
                0, windowToDesign({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
        }
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const events::KeyCode key = translateKey(event.key.keysym.sym);
        if (key == events::KeyCode::Unknown || event.key.repeat != 0) {
            return true;
        }
        if (event.type == SDL_KEYDOWN) {
            dispatcher.keyPressed(key);
        } else {
            dispatcher.keyReleased(key);
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        // A button released outside a window that lost focus never reports its up event.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            cancelTouch();
        }
        // Stays false even after a cancel: window events are only observed here.
        return false;
    default:
        return false;
    }
}

} // namespace stage::backend::sdl
