#pragma once

#include "StereoBuffer.hpp"

#include <cstdint>

namespace assetgen::sound {

// The short game sounds, each rendered into a one-shot buffer of its final length. Levels are
// left to mastering; every sound starts at once, so playback feels immediate.
class EffectBank {
public:
    explicit EffectBank(std::uint64_t seed) : m_seed(seed) {}

    // A soft pop with a falling pitch, 0.1 s.
    StereoBuffer button() const;
    // Two low, buzzy "bonk"s falling in pitch: a miss, 0.34 s.
    StereoBuffer wrong() const;
    // Two bright bell strikes a fifth apart: a found difference, 0.45 s.
    StereoBuffer find() const;
    // A shower of tiny high bells rising in pitch over a soft pluck: a star landing, 0.3 s.
    StereoBuffer addStar() const;
    // A rising major-ninth arpeggio of bells with echoes and a breathy swell, 0.85 s.
    StereoBuffer freeTip() const;
    // A brass fanfare ending on a held C major chord with a cymbal, 1.5 s.
    StereoBuffer levelUp() const;
    // A dry wood-block tick, 0.1 s.
    StereoBuffer timer() const;
    // A falling four-note alarm, the last note sagging, 1.0 s.
    StereoBuffer timeUp() const;
    // "3, 2, 1" beeps half a second apart and a higher "go" with a whoosh, matching a count-down
    // of four half-second steps, 2.0 s.
    StereoBuffer go() const;

private:
    std::uint64_t m_seed;
};

} // namespace assetgen::sound
