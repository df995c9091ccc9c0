#pragma once

#include "Noise.hpp"
#include "Note.hpp"

#include <cstddef>
#include <cstdint>

namespace assetgen::sound {

// The time grid of a looping piece in 4/4: places notes by bar and beat, with a little seeded
// human looseness in timing and loudness. The tempo must divide the sample rate's minute evenly
// into beats, so the loop is a whole number of frames and every bar starts on a frame.
class Score {
public:
    // Throws std::invalid_argument when a beat is not a whole number of frames.
    Score(int beatsPerMinute, int bars, std::uint64_t seed);

    int bars() const { return m_bars; }
    double beatSeconds() const { return 60.0 / m_beatsPerMinute; }
    std::size_t loopFrames() const;
    // Start of beat (from 0) of bar (from 0), in seconds.
    double time(int bar, double beat) const;

    // A note of the given length in beats, nudged by a few milliseconds and a few percent of
    // velocity; the nudges come from the seed, in call order.
    Note note(int bar, double beat, double beats, double pitch, float velocity, float pan = 0.0f);

private:
    int m_beatsPerMinute;
    int m_bars;
    Noise m_noise;
};

} // namespace assetgen::sound
