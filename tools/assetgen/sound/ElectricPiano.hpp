#pragma once

#include "Instrument.hpp"

namespace assetgen::sound {

// A soft tine piano: a sine carrier frequency-modulated at its own frequency, the modulation
// fading after the strike so the tone goes from a gentle bark to a pure, slowly dying sine.
class ElectricPiano : public Instrument {
public:
    // brightness scales the strike's modulation depth; 1 is the default, warm setting.
    explicit ElectricPiano(double brightness = 1.0) : m_brightness(brightness) {}

    void play(StereoBuffer& out, const Note& note) const override;

private:
    double m_brightness{1.0};
};

} // namespace assetgen::sound
