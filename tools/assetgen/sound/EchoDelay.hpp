#pragma once

#include "StereoBuffer.hpp"

namespace assetgen::sound {

// A ping-pong echo: repeats alternate between the channels, each one quieter and a little
// darker. Like Reverb, it warms up over a loop buffer once so the echoes wrap round the loop point.
class EchoDelay {
public:
    struct Settings {
        double seconds{0.25};
        float feedback{0.35f};
        float wet{0.3f};
        // Cutoff of the one-pole low-pass in the feedback path, as a coefficient in (0, 1].
        float brightness{0.6f};
    };

    explicit EchoDelay(Settings settings) : m_settings(settings) {}

    void apply(StereoBuffer& buffer) const;

private:
    Settings m_settings;
};

} // namespace assetgen::sound
