/*
 * Synthesises one drum hit at a time and adds it to the buffer. The drum type picks the length,
 * the filter setting and the recipe of decaying sine and noise, and one loop then applies
 * velocity, end ramp and pan to them all.
 */
#include "DrumKit.hpp"

#include "Noise.hpp"
#include "Oscillator.hpp"
#include "SvFilter.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

namespace {

// Seconds rendered per hit. The kick's body has only fallen to about 5% after its 0.4 s, so the
// end ramp in hit() has to take it to silence.
double lengthOf(Drum drum) {
    switch (drum) {
    case Drum::Kick:
        return 0.4;
    case Drum::Snare:
        return 0.25;
    case Drum::ClosedHat:
        return 0.06;
    case Drum::OpenHat:
        return 0.3;
    case Drum::Shaker:
        return 0.08;
    }
    return 0.1;
}

} // namespace

void DrumKit::hit(StereoBuffer& out, Drum drum, double time, float velocity, float pan) const {
    const auto first = static_cast<std::int64_t>(std::llround(time * kSampleRate));
    const auto count = static_cast<std::int64_t>(lengthOf(drum) * kSampleRate);
    // Multiplying by 8 leaves room for the five drum numbers, so drums struck on the same frame
    // get different streams: frame 1000 gives 8000 for a kick and 8001 for a snare.
    Noise noise(
        Noise::derive(m_seed, static_cast<std::uint64_t>(first) * 8 + static_cast<std::uint64_t>(drum)));
    Oscillator body;
    SvFilter filter(drum == Drum::Snare ? 3500.0 : 8000.0, drum == Drum::Shaker ? 1.2 : 0.7);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Each hit ends in a short linear ramp so a cut tail leaves no step.
        const double end = std::min(1.0, static_cast<double>(count - i) / (0.01 * kSampleRate));
        double sample = 0.0;
        switch (drum) {
        case Drum::Kick: {
            // The pitch drops from 158 Hz towards 48 Hz, which gives the thump.
            const double hz = 48.0 + 110.0 * std::exp(-t / 0.03);
            sample = std::exp(-t / 0.13) * body.sine(hz) + 0.3 * std::exp(-t / 0.004) * noise.white();
            break;
        }
        case Drum::Snare: {
            const double tone = std::exp(-t / 0.05) * body.sine(190.0 - 30.0 * t);
            sample = 0.5 * tone + 0.6 * std::exp(-t / 0.06) * filter.bandPass(noise.white()) * 1.6;
            break;
        }
        case Drum::ClosedHat:
            sample = 0.7 * std::exp(-t / 0.012) * filter.highPass(noise.white());
            break;
        case Drum::OpenHat:
            sample = 0.5 * std::exp(-t / 0.08) * filter.highPass(noise.white());
            break;
        case Drum::Shaker: {
            const double swell = t < 0.02 ? t / 0.02 : std::exp(-(t - 0.02) / 0.02);
            sample = 0.5 * swell * filter.bandPass(noise.white());
            break;
        }
        }
        out.addPanned(first + i, static_cast<float>(sample * velocity * end), pan);
    }
}

} // namespace assetgen::sound
