/*
 * Feeds SDL's mouse, finger, wheel and key events to the director's event dispatcher. handleEvent
 * sorts events by type and passes finger events to handleFinger, which keeps the map from SDL
 * finger ids to touch ids. A position is scaled from window units to output pixels, then taken
 * through the frame fit to design points; isInsideFrame stops at the pixels and tests them against
 * the fitted frame. m_touching and m_fingers record what is pressed, and both are updated before
 * the dispatcher is called, so a listener that asks isTouching sees the new state.
 */
#include "engine/backend/sdl/SdlInput.hpp"

#include "engine/scene/Director.hpp"

#include <algorithm>

namespace stage::backend::sdl {
namespace {

// Works on keycodes, so the keyboard layout counts, not the key's place. Several keys share one
// result: holding Escape and Backspace together gives two presses of Back and two releases.
// Unknown makes handleEvent drop the key.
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

Vec2 SdlInput::windowToDesign(Vec2 p) const {
    // On high-density screens the drawable has more pixels than the window has event units.
    const float kx = m_windowUnits.width > 0 ? m_outputPixels.width / m_windowUnits.width : 1.f;
    // A window side of zero gives scale 1 instead of a division by zero. With 400 units across 800
    // pixels the scale is 2, so position 100 becomes pixel 200.
    const float ky = m_windowUnits.height > 0 ? m_outputPixels.height / m_windowUnits.height : 1.f;
    const FrameFit fit(m_director.getFrameSize(), m_outputPixels);
    return m_director.convertFrameToDesign(fit.outputToFrame({p.x * kx, p.y * ky}));
}

// Compares in output pixels, so its scaling must match windowToDesign's. Only presses and wheel
// turns are tested: a drag or release outside the frame still reaches its touch.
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
    // The map is emptied before any listener runs, so a listener that leads back here cannot
    // disturb the loop or cancel a finger twice. The clear is needed because a moved-from map has
    // no guaranteed content.
    const auto fingers = std::move(m_fingers);
    m_fingers.clear();
    for (const auto& [finger, id] : fingers) {
        m_director.getEventDispatcher().touchCancelled(id);
    }
}

// SDL gives finger positions as fractions of the window: 0.5 across 400 units is 200.
Vec2 SdlInput::fingerPoint(const SDL_TouchFingerEvent& finger) const {
    return {finger.x * m_windowUnits.width, finger.y * m_windowUnits.height};
}

void SdlInput::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    auto& dispatcher = m_director.getEventDispatcher();
    const Vec2 p = fingerPoint(finger);
    const auto known = m_fingers.find(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        // A finger that lands in the bars is not recorded, so its later motion and lift are
        // ignored too, even if it slides into the frame.
        if (known != m_fingers.end() || !isInsideFrame(p)) {
            return;
        }
        // Ids start at 1 because the mouse is touch 0. With 1 and 3 held, the next finger gets 2.
        int id = 1;
        while (
            std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& f) { return f.second == id; })) {
            ++id;
        }
        m_fingers[finger.fingerId] = id;
        dispatcher.touchBegan(id, windowToDesign(p));
        return;
    }
    if (known == m_fingers.end()) {
        return;
    }
    // Copied out because the erase below invalidates the iterator.
    const int id = known->second;
    if (type == SDL_FINGERMOTION) {
        dispatcher.touchMoved(id, windowToDesign(p));
        return;
    }
    m_fingers.erase(known);
    dispatcher.touchEnded(id, windowToDesign(p));
}

bool SdlInput::handleEvent(const SDL_Event& event) {
    auto& dispatcher = m_director.getEventDispatcher();
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger, event.type);
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
#if SDL_VERSION_ATLEAST(2, 0, 18)
        float amount = event.wheel.preciseY;
#else
        float amount = static_cast<float>(event.wheel.y);
#endif
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            amount = -amount;
        }
        int x = 0;
        int y = 0;
        // The pointer's position is asked of SDL, not read from the wheel event, and is in window
        // units like the other mouse positions.
        SDL_GetMouseState(&x, &y);
        const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (amount != 0.f && isInsideFrame(p)) {
            dispatcher.mouseScrolled(windowToDesign(p), amount);
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        const Vec2 p{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        // A press refused here leaves m_touching false, so the motion and release that follow it
        // are dropped as well.
        if (event.button.button != SDL_BUTTON_LEFT || m_touching || !isInsideFrame(p)) {
            return true;
        }
        m_touching = true;
        dispatcher.touchBegan(0, windowToDesign(p));
        return true;
    }
    case SDL_MOUSEMOTION:
        if (m_touching && event.motion.which != SDL_TOUCH_MOUSEID) {
            dispatcher.touchMoved(
                0, windowToDesign({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        // There is no frame test here: a release over the bars must still end the touch, or
        // m_touching would stay set and block the next press.
        if (event.button.button == SDL_BUTTON_LEFT && m_touching && event.button.which != SDL_TOUCH_MOUSEID) {
            m_touching = false;
            dispatcher.touchEnded(
                0, windowToDesign({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
        }
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const events::KeyCode key = translateKey(event.key.keysym.sym);
        // Dropped keys still return true, since they were input.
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
        // False even after a cancel, as a window event is not input.
        return false;
    default:
        return false;
    }
}

} // namespace stage::backend::sdl
