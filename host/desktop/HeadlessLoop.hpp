#pragma once

#include "engine/backend/headless/VirtualClock.hpp"

#include <cstdint>

namespace stage::scene {
class Director;
}

namespace spotdiff::desktop {

// The frame loop of a run without a window: each frame moves the virtual clock by the director's
// interval and runs one main-loop step, as fast as the machine allows. Events, if any, are given to
// the director's dispatcher by whoever drives the loop, between frames.
class HeadlessLoop {
public:
    // `clock` must be the installed clock (stage::setClock) for the loop's lifetime.
    HeadlessLoop(stage::scene::Director& director, stage::backend::headless::VirtualClock& clock)
        : m_director(director), m_clock(clock) {}

    // One frame; false once the director has ended (and nothing ran).
    bool runFrame();
    // Up to `frames` frames; returns how many ran (fewer when the director ends).
    int runFrames(int frames);
    std::uint64_t getFrameCount() const { return m_frames; }

private:
    stage::scene::Director& m_director;
    stage::backend::headless::VirtualClock& m_clock;
    std::uint64_t m_frames = 0;
};

} // namespace spotdiff::desktop
