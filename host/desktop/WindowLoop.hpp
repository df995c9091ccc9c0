#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stage::scene {
class Director;
}
namespace stage::backend::sdl {
class SdlWindow;
}

namespace spotdiff::desktop {

// The frame loop of a windowed run: events, one main-loop step, present, then sleep out the rest of
// the director's interval. Runs until the window closes, the director ends, or a frame limit is hit.
class WindowLoop {
public:
    WindowLoop(stage::scene::Director& director, stage::backend::sdl::SdlWindow& window)
        : m_director(director), m_window(window) {}

    // Runs the loop. With `frames`, stops after that many steps and, with a `screenshot` path, writes
    // the last frame there before showing it. False when the screenshot could not be written.
    bool run(std::optional<int> frames, const std::string& screenshot);
    std::uint64_t getFrameCount() const { return m_frames; }

private:
    void sleepUntilNextFrame();

    stage::scene::Director& m_director;
    stage::backend::sdl::SdlWindow& m_window;
    std::uint64_t m_frames = 0;
    double m_nextFrame = -1.0;
};

} // namespace spotdiff::desktop
