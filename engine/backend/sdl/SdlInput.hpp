#pragma once

#include "engine/backend/sdl/FrameFit.hpp"
#include "engine/base/Math.hpp"

#include <SDL.h>

namespace stage::scene {
class Director;
}

namespace stage::backend::sdl {

// Turns SDL input events into the engine's touches and keys.
//
// The left mouse button is touch 0: down, drag and up become began, moved and ended, in design
// points. A press in the window's bars (outside the frame) starts no touch. Escape, Backspace and
// the platform back key are the back key; key repeats are dropped. Losing the mouse or the window
// while pressed cancels the touch.
class SdlInput {
public:
    explicit SdlInput(scene::Director& director) : m_director(director) {}

    // The window's size in event coordinates and its drawable size in pixels. Mouse events come in
    // the former; the frame is fitted into the latter.
    void setWindowGeometry(Size windowUnits, Size outputPixels);

    // Handles `event` if it is input; returns whether it was.
    bool handleEvent(const SDL_Event& event);

    // The design point under a window position.
    Vec2 windowToDesign(Vec2 windowPoint) const;
    bool isTouching() const { return m_touching; }

private:
    bool isInsideFrame(Vec2 windowPoint) const;
    void cancelTouch();

    scene::Director& m_director;
    Size m_windowUnits;
    Size m_outputPixels;
    bool m_touching = false;
};

} // namespace stage::backend::sdl
