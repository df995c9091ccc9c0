#pragma once

namespace assetgen::sound {

// Attack-decay-sustain-release amplitude curve. Attack is linear; decay and release are
// exponential with the given time constants (seconds to fall to 1/e of the way).
class Envelope {
public:
    Envelope(double attack, double decay, double sustain, double release);

    // Level at time t after note-on for a note held for gate seconds.
    float level(double t, double gate) const;
    // Time after note-off until the level is inaudible (below -60 dB); a note renders for
    // gate + tail() seconds.
    double tail() const { return 7.0 * m_release; }

private:
    double held(double t) const;

    double m_attack;
    double m_decay;
    double m_sustain;
    double m_release;
};

} // namespace assetgen::sound
