/*
 * Advances the virtual clock before each main-loop step, so the step sees the interval elapsed; an
 * ended director moves neither clock nor count.
 */
#include "host/desktop/HeadlessLoop.hpp"

#include "engine/scene/Director.hpp"

namespace spotdiff::desktop {

bool HeadlessLoop::runFrame() {
    if (m_director.isEnded()) {
        return false;
    }
    m_clock.advance(m_director.getAnimationInterval());
    m_director.mainLoop();
    ++m_frames;
    return true;
}

int HeadlessLoop::runFrames(int frames) {
    int ran = 0;
    while (ran < frames && runFrame()) {
        ++ran;
    }
    return ran;
}

} // namespace spotdiff::desktop
