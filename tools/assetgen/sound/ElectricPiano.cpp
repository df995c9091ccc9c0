/*
 * Computes each note directly from time with sine functions, so it keeps no oscillator state.
 */
#include "ElectricPiano.hpp"

#include <algorithm>
#include <numbers>

namespace assetgen::sound {

void ElectricPiano::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    // Higher notes die faster, as on a struck instrument.
    const double decay = std::clamp(1.6 - (note.pitch - 48.0) * 0.03, 0.35, 1.6);
    // With sustain at 0 even a held note dies away; its time constant is 1.6 s at pitch 48 and
    // 0.88 s at 72.
    const Envelope envelope(0.003, decay, 0.0, 0.12);
    const double twoPi = 2.0 * std::numbers::pi;
    render(out, note, envelope, [&](double t) {
        const double index = m_brightness * (0.25 + 1.6 * std::exp(-t / 0.12));
        const double modulator = std::sin(twoPi * hz * t);
        const double tine = 0.08 * std::exp(-t / 0.02) * std::sin(twoPi * hz * 7.0 * t);
        return static_cast<float>(0.8 * std::sin(twoPi * hz * t + index * modulator) + tine);
    });
}

} // namespace assetgen::sound
