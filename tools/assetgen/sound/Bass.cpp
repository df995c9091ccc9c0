/*
 * Renders a bass note by handing the shared render loop a sine and a filtered saw, mixed sample by
 * sample.
 */
#include "Bass.hpp"

#include "Oscillator.hpp"
#include "SvFilter.hpp"

namespace assetgen::sound {

void Bass::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    const Envelope envelope(0.004, 0.5, 0.55, 0.05);
    Oscillator sub;
    Oscillator edge;
    SvFilter filter(400.0, 0.9);
    render(out, note, envelope, [&](double t) {
        // With punch 1, a 100 Hz note starts at 2200 Hz and closes towards 200.
        filter.setCutoff(hz * 2.0 + (500.0 + 1500.0 * m_punch) * std::exp(-t / 0.07), 0.9);
        return 0.75f * sub.sine(hz) + 0.45f * filter.lowPass(edge.saw(hz));
    });
}

} // namespace assetgen::sound
