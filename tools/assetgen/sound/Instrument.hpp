#pragma once

#include "Envelope.hpp"
#include "Note.hpp"
#include "StereoBuffer.hpp"

#include <cmath>
#include <cstdint>

namespace assetgen::sound {

// A voice that renders single notes into a buffer, adding to what is there. Rendering a note
// never reads or changes shared state, so one instrument may serve several threads.
class Instrument {
public:
    virtual ~Instrument() = default;

    virtual void play(StereoBuffer& out, const Note& note) const = 0;

protected:
    // Runs sample(t) for every frame of the note and its release, shaped by the envelope, the
    // note's velocity and its pan. sample keeps whatever oscillator state it needs.
    template <typename SampleFn>
    static void render(StereoBuffer& out, const Note& note, const Envelope& envelope, SampleFn&& sample) {
        const auto first = static_cast<std::int64_t>(std::llround(note.start * kSampleRate));
        const auto count = static_cast<std::int64_t>((note.length + envelope.tail()) * kSampleRate);
        for (std::int64_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const float level = envelope.level(t, note.length) * note.velocity;
            out.addPanned(first + i, sample(t) * level, note.pan);
        }
    }
};

} // namespace assetgen::sound
