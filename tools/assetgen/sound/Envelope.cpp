/*
 * Turns the time since note-on into a loudness, with held() covering the sounding note and level()
 * adding the release.
 */
#include "Envelope.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

// The floors keep the divisions by these times away from zero.
Envelope::Envelope(double attack, double decay, double sustain, double release)
    : m_attack(std::max(attack, 1e-4)), m_decay(std::max(decay, 1e-4)), m_sustain(sustain),
      m_release(std::max(release, 1e-4)) {
}

double Envelope::held(double t) const {
    if (t < m_attack) {
        return t / m_attack;
    }
    return m_sustain + (1.0 - m_sustain) * std::exp(-(t - m_attack) / m_decay);
}

float Envelope::level(double t, double gate) const {
    if (t < 0.0) {
        return 0.0f;
    }
    if (t < gate) {
        return static_cast<float>(held(t));
    }
    const double after = t - gate;
    if (after >= tail()) {
        return 0.0f;
    }
    // The last stretch ramps to exactly zero so a cut-off tail leaves no step.
    const double ramp = std::min(1.0, (tail() - after) / (0.2 * tail()));
    // Release starts from the level reached at note-off, even mid-attack. With release 0.1 the
    // ramp covers 0.56 to 0.7 s.
    return static_cast<float>(held(gate) * std::exp(-after / m_release) * ramp);
}

} // namespace assetgen::sound
