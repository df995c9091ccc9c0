#pragma once

#include "Instrument.hpp"

namespace assetgen::sound {

// A glockenspiel-like bell: inharmonic sine partials, the upper ones dying first, so the strike
// shimmers and the tail is a clean tone. decay is the time constant of the fundamental.
class Bell : public Instrument {
public:
    explicit Bell(double decay = 0.6) : m_decay(decay) {}

    void play(StereoBuffer& out, const Note& note) const override;

private:
    double m_decay{0.6};
};

} // namespace assetgen::sound
