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

    // Renders an entry and masters it: no DC, faded edges (one-shots), peak at -1 dBFS.
    static StereoBuffer produce(const Entry& entry);

private:
    std::vector<Entry> m_entries;
};

} // namespace assetgen::sound
