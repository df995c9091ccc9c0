#pragma once

#include "Instrument.hpp"

namespace assetgen::sound {

// A bright, chip-flavoured lead: a pulse wave with slowly sweeping width through a low-pass
// whose cutoff follows the pluck, with a touch of vibrato on longer notes.
class PulseLead : public Instrument {
public:
    void play(StereoBuffer& out, const Note& note) const override;
};

} // namespace assetgen::sound
