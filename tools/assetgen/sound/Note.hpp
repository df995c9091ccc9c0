#pragma once

#include <cmath>

namespace assetgen::sound {

// One note of a part: when it starts and how long it is held, in seconds; its pitch as a MIDI
// number (60 is middle C); its loudness in [0, 1]; its place in the stereo field in [-1, 1].
struct Note {
    double start{0.0};
    double length{0.0};
    double pitch{60.0};
    float velocity{1.0f};
    float pan{0.0f};
};

// Equal-tempered frequency of a MIDI pitch, A4 (69) = 440 Hz; fractional pitches bend.
inline double midiToHz(double pitch) {
    return 440.0 * std::exp2((pitch - 69.0) / 12.0);
}

} // namespace assetgen::sound
