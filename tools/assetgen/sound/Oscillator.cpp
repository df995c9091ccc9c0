#include "Oscillator.hpp"

#include "StereoBuffer.hpp"

#include <cmath>
#include <numbers>

namespace assetgen::sound {

namespace {

// Polynomial correction around a waveform step; removes most of the aliasing of a naive step.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double Oscillator::advance(double hz) {
    const double phase = m_phase;
    m_phase += hz / kSampleRate;
    m_phase -= std::floor(m_phase);
    return phase;
}

float Oscillator::sine(double hz) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * advance(hz)));
}

float Oscillator::saw(double hz) {
    const double dt = hz / kSampleRate;
    const double t = advance(hz);
    return static_cast<float>(2.0 * t - 1.0 - polyBlep(t, dt));
}

float Oscillator::pulse(double hz, double width) {
    const double dt = hz / kSampleRate;
    const double t = advance(hz);
    double value = t < width ? 1.0 : -1.0;
    value += polyBlep(t, dt);
    double shifted = t + 1.0 - width;
    shifted -= std::floor(shifted);
    value -= polyBlep(shifted, dt);
    // Centre the pulse so narrow widths carry no DC.
    return static_cast<float>(value - (2.0 * width - 1.0));
}

float Oscillator::triangle(double hz) {
    // Harmonics of a triangle fall with the square of their number; aliasing stays inaudible.
    const double t = advance(hz);
    return static_cast<float>(4.0 * std::abs(t - 0.5) - 1.0);
}

} // namespace assetgen::sound
