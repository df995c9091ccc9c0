#include "Bell.hpp"

#include <array>
#include <numbers>

namespace assetgen::sound {

namespace {

struct Partial {
    double ratio;
    double gain;
    double decayScale;
};

// Ratios of a struck bar: the partials of a free-free beam, softened by a harmonic octave.
constexpr std::array<Partial, 5> kPartials{{
    {1.0, 1.0, 1.0},
    {2.0, 0.25, 0.6},
    {2.756, 0.35, 0.4},
    {5.404, 0.18, 0.2},
    {8.933, 0.08, 0.1},
}};

} // namespace

void Bell::play(StereoBuffer& out, const Note& note) const {
    const double hz = midiToHz(note.pitch);
    const Envelope envelope(0.001, 50.0, 1.0, m_decay);
    const double twoPi = 2.0 * std::numbers::pi;
    render(out, note, envelope, [&](double t) {
        double sum = 0.0;
        for (const Partial& p : kPartials) {
            if (hz * p.ratio < 0.45 * kSampleRate) {
                sum += p.gain * std::exp(-t / (m_decay * p.decayScale)) * std::sin(twoPi * hz * p.ratio * t);
            }
        }
        return static_cast<float>(0.55 * sum);
    });
}

} // namespace assetgen::sound
