/*
 * Renders a flute note from three sine harmonics that share one vibrato, plus filtered noise that
 * fades to a faint steady breath.
 */
#include "Flute.hpp"

#include "Noise.hpp"
#include "Oscillator.hpp"
#include "SvFilter.hpp"

#include <algorithm>
#include <numbers>

namespace assetgen::sound {

void Flute::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    const Envelope envelope(0.045, 0.3, 0.75, 0.09);
    // Seeded by the start in milliseconds, so a note at 1.25 s uses 1250 and sounds the same in
    // any playing order.
    Noise noise(Noise::derive(m_seed, static_cast<std::uint64_t>(note.start * 1000.0)));
    SvFilter breath(hz * 2.0, 2.0);
    Oscillator fundamental;
    Oscillator second;
    Oscillator third;
    render(out, note, envelope, [&](double t) {
        // No vibrato before 0.18 s, half depth at 0.33 s, full from 0.48 s.
        const double vibratoDepth = 0.004 * std::clamp((t - 0.18) / 0.3, 0.0, 1.0);
        const double bend = 1.0 + vibratoDepth * std::sin(2.0 * std::numbers::pi * 5.2 * t);
        const double f = hz * bend;
        const float tone =
            0.75f * fundamental.sine(f) + 0.18f * second.sine(2.0 * f) + 0.07f * third.sine(3.0 * f);
        const float chiff = static_cast<float>(0.25 * std::exp(-t / 0.05) + 0.04);
        return tone + chiff * breath.bandPass(noise.white());
    });
}

} // namespace assetgen::sound
