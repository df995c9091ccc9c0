#pragma once

#include "StereoBuffer.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::sound {

// Every sound file the game loads, with how to render it and how to finish it.
class SoundCatalogue {
public:
    struct Entry {
        std::string file;
        std::function<StereoBuffer()> render;
        // Fade at the end of a one-shot; ringing sounds get longer ones.
        double fadeOutSeconds{0.01};
    };

    // Each entry renders from its own stream of the seed, so the files do not depend on one
    // another or on the order they are made in.
    explicit SoundCatalogue(std::uint64_t seed);

    const std::vector<Entry>& entries() const { return m_entries; }

    // The levels the files are mastered to. The game plays music at 0.7 and effects at 1.0, so an
    // effect's peak plus the music's (0.67 + 0.7 * 0.34 = 0.91) stays below full scale even where
    // both peak at once, with room for the encoder's overshoot; effects sit 4 to 5 dB above the music.
    static constexpr double kMusicPeakDb = -9.5;
    static constexpr double kEffectPeakDb = -3.5;
    // Every effect is this loud (Mastering::loudnessDb), unless its peak holds it lower.
    static constexpr double kEffectLoudnessDb = -18.5;

    // Renders an entry and masters it: no DC, faded edges (one-shots), music at its peak level,
    // effects at their loudness.
    static StereoBuffer produce(const Entry& entry);

private:
    std::vector<Entry> m_entries;
};

} // namespace assetgen::sound
