#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen::sound {

// One note of a melody on the bar grid: bar (from 0), beat and length in beats, MIDI pitch.
struct PhraseNote {
    int bar;
    double beat;
    double beats;
    int pitch;
};

// Melodies composed over a chord progression, for the parts of a piece that vary its main tune.
class Phrase {
public:
    // A melody of one bar per triad, starting at `firstBar`. Each bar takes one of a few rhythms
    // (phrase ends, every fourth bar, hold a long note); each note is a tone of the bar's triad, in
    // any octave within [low, high], reached by the smallest step up or down from the note before,
    // the direction turning at the range's edges and now and then at random. Deterministic for a seed.
    static std::vector<PhraseNote> compose(const std::vector<std::array<int, 3>>& triads, int firstBar, int low,
                                           int high, std::uint64_t seed);
    // `tune` moved by `bars` bars and `semitones` semitones.
    static std::vector<PhraseNote> shifted(const std::vector<PhraseNote>& tune, int bars, int semitones = 0);
};

} // namespace assetgen::sound
