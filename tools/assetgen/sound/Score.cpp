/*
 * Converts bars and beats to seconds and frames, drawing small random variations from one
 * generator per score.
 */
#include "Score.hpp"

#include "StereoBuffer.hpp"

#include <stdexcept>

namespace assetgen::sound {

Score::Score(int beatsPerMinute, int bars, std::uint64_t seed)
    : m_beatsPerMinute(beatsPerMinute), m_bars(bars), m_noise(seed) {
    // At 44100 Hz, 140 gives 18900 frames a beat and passes; 110 gives about 24054.5 and is
    // refused. The sign test comes first to avoid a modulo by zero.
    if (beatsPerMinute <= 0 || (kSampleRate * 60) % beatsPerMinute != 0) {
        throw std::invalid_argument("tempo does not give whole-frame beats");
    }
}

std::size_t Score::loopFrames() const {
    const auto framesPerBeat = static_cast<std::size_t>(kSampleRate * 60 / m_beatsPerMinute);
    return framesPerBeat * 4 * static_cast<std::size_t>(m_bars);
}

double Score::time(int bar, double beat) const {
    return (bar * 4.0 + beat) * beatSeconds();
}

Note Score::note(int bar, double beat, double beats, double pitch, float velocity, float pan) {
    // Each note takes two draws in this order; one at bar 0, beat 0 can start up to 4 ms before
    // zero.
    const double nudge = m_noise.range(-0.004, 0.004);
    const auto loudness = static_cast<float>(m_noise.range(0.94, 1.06));
    return {time(bar, beat) + nudge, beats * beatSeconds(), pitch, velocity * loudness, pan};
}

} // namespace assetgen::sound
