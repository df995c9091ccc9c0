#pragma once

#include "Instrument.hpp"

namespace assetgen::sound {

// A synth brass: two detuned saws through a low-pass that opens on the attack (the "blat") and
// settles, with a slight pitch scoop into each note.
class Brass : public Instrument {
public:
    void play(StereoBuffer& out, const Note& note) const override;
};

} // namespace assetgen::sound
