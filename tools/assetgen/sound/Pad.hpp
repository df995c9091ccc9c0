#pragma once

#include "Instrument.hpp"

namespace assetgen::sound {

// A warm string pad: three detuned saws through a gentle low-pass, slow to swell and to fade.
class Pad : public Instrument {
public:
    void play(StereoBuffer& out, const Note& note) const override;
};

} // namespace assetgen::sound
