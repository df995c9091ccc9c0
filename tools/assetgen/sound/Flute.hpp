#pragma once

#include "Instrument.hpp"

#include <cstdint>

namespace assetgen::sound {

// A breathy lead: a few soft harmonics with a vibrato that fades in on held notes, plus a little
// band-passed breath noise at the onset.
class Flute : public Instrument {
public:
    explicit Flute(std::uint64_t seed) : m_seed(seed) {}

    void play(StereoBuffer& out, const Note& note) const override;

private:
    std::uint64_t m_seed;
};

} // namespace assetgen::sound
