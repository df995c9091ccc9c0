#pragma once

#include "engine/backend/sdl/FrameFit.hpp"
#include "engine/base/Math.hpp"

#include <SDL.h>

#include <map>

namespace stage::scene {
class Director;
}

namespace stage::backend::sdl {

// Turns SDL input events into the engine's touches and keys.
//
// The left mouse button is touch 0: down, drag and up become began, moved and ended, in design
// points. Fingers of a touch screen are touches 1, 2, ...: each finger down takes the lowest id no
// finger down holds, and keeps it until it is lifted. The mouse events SDL makes up from fingers are
// dropped, so a finger is one touch. A press in the window's bars (outside the frame) starts no
// touch. The mouse wheel turns at the pointer. Escape, Backspace and the platform back key are the
// back key; key repeats are dropped. Losing the mouse or the window while pressed cancels every
// touch.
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
    bool isTouching() const { return m_touching || !m_fingers.empty(); }

private:
    bool isInsideFrame(Vec2 windowPoint) const;
    void cancelTouch();
    // A finger's normalised position in window units.
    Vec2 fingerPoint(const SDL_TouchFingerEvent& finger) const;
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type);

    scene::Director& m_director;
    Size m_windowUnits;
    Size m_outputPixels;
    bool m_touching = false;
    // Fingers down, by SDL's id, with the engine's touch id of each.
    std::map<SDL_FingerID, int> m_fingers;
};

} // namespace stage::backend::sdl
