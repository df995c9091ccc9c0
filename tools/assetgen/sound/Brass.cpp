/*
 * Renders a brass note as two saws through one moving low-pass, with pitch and cutoff worked out
 * afresh for each sample.
 */
#include "Brass.hpp"

#include "Oscillator.hpp"
#include "SvFilter.hpp"

#include <numbers>

namespace assetgen::sound {

void Brass::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    const Envelope envelope(0.03, 0.2, 0.8, 0.12);
    Oscillator a(0.0);
    Oscillator b(0.5);
    SvFilter filter(800.0, 1.1);
    render(out, note, envelope, [&](double t) {
        // Starts 2% flat, so a 440 Hz note begins at 431.2 Hz and glides up.
        const double scoop = 1.0 - 0.02 * std::exp(-t / 0.025);
        const double vibrato =
            1.0 + 0.003 * std::sin(2.0 * std::numbers::pi * 5.5 * t) * std::min(1.0, t / 0.3);
        const double f = hz * scoop * vibrato;
        // Rises to 1 in 50 ms, then falls away exponentially.
        const double opening = t < 0.05 ? t / 0.05 : std::exp(-(t - 0.05) / 0.25);
        filter.setCutoff(hz * 1.5 + 2500.0 * opening + 900.0, 1.1);
        return 0.5f * filter.lowPass(a.saw(f) + b.saw(f * 1.004));
    });
}

} // namespace assetgen::sound
