/*
 * Plays a note as a filtered pulse wave with a quieter sine an octave above, shaping pitch, width
 * and cutoff from the note's time t.
 */
#include "PulseLead.hpp"

#include "Oscillator.hpp"
#include "SvFilter.hpp"

#include <algorithm>
#include <numbers>

namespace assetgen::sound {

void PulseLead::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    const Envelope envelope(0.005, 0.18, 0.6, 0.06);
    Oscillator osc;
    Oscillator octave;
    SvFilter filter(3000.0, 0.8);
    const double twoPi = 2.0 * std::numbers::pi;
    render(out, note, envelope, [&](double t) {
        // Vibrato waits 0.15 s and reaches its full 0.5% depth at 0.35 s, so short notes stay
        // steady.
        const double vibrato =
            1.0 + 0.005 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * std::sin(twoPi * 6.0 * t);
        // Swings between 0.18 and 0.42, inside the (0, 1) that pulse requires.
        const double width = 0.3 + 0.12 * std::sin(twoPi * 0.8 * t);
        filter.setCutoff(1800.0 + 3500.0 * std::exp(-t / 0.1), 0.8);
        const float raw = osc.pulse(hz * vibrato, width) + 0.3f * octave.sine(2.0 * hz * vibrato);
        return 0.45f * filter.lowPass(raw);
    });
}

} // namespace assetgen::sound
