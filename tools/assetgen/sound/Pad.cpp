/*
 * Sums three slightly detuned saws for a note and smooths them with a low-pass filter, building
 * fresh oscillators and filter state in each call.
 */
#include "Pad.hpp"

#include "Oscillator.hpp"
#include "SvFilter.hpp"

#include <numbers>

namespace assetgen::sound {

void Pad::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    const Envelope envelope(0.35, 1.0, 0.8, 0.35);
    // Start phases spread so the detuned saws do not begin in step.
    Oscillator a(0.0);
    Oscillator b(0.33);
    Oscillator c(0.67);
    SvFilter filter(1200.0, 0.7);
    render(out, note, envelope, [&](double t) {
        // b and c shift the same way, so they stay 11/1200 of hz apart while their beating against
        // a slowly changes.
        const double drift = 0.3 * std::sin(2.0 * std::numbers::pi * 0.4 * t);
        const float raw = a.saw(hz) + b.saw(hz * (1.0 + (5.0 + drift) / 1200.0)) +
                          c.saw(hz * (1.0 - (6.0 - drift) / 1200.0));
        return 0.3f * filter.lowPass(raw);
    });
}

} // namespace assetgen::sound
