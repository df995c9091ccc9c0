#pragma once

namespace assetgen::sound {

// A phase accumulator with band-limited waveforms. Each call advances the phase by one sample at
// the given frequency, so the frequency may change from sample to sample without clicks.
class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : m_phase(phase) {}

    float sine(double hz);
    float saw(double hz);
    // Pulse with the given duty cycle in (0, 1); 0.5 is a square wave.
    float pulse(double hz, double width);
    float triangle(double hz);

private:
    double advance(double hz);

    double m_phase{0.0};
};

} // namespace assetgen::sound
