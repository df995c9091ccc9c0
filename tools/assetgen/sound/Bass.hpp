#pragma once

#include "Instrument.hpp"

namespace assetgen::sound {

// A round synth bass: a sine fundamental under a low-passed saw whose filter closes after the
// pluck. punch raises the pluck's brightness for the quicker track.
class Bass : public Instrument {
public:
    explicit Bass(double punch = 0.0) : m_punch(punch) {}

    void play(StereoBuffer& out, const Note& note) const override;

private:
    double m_punch{0.0};
};

} // namespace assetgen::sound
