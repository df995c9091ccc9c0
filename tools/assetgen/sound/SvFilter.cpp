/*
 * Turns cutoff and q into coefficients, then runs each sample through two integrator states that
 * setCutoff() leaves untouched, so a sweep continues without a restart.
 */
#include "SvFilter.hpp"

#include "StereoBuffer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen::sound {

SvFilter::SvFilter(double cutoffHz, double q) {
    setCutoff(cutoffHz, q);
}

void SvFilter::setCutoff(double cutoffHz, double q) {
    // The upper limit is 19845 Hz, short of half the sample rate, where the tangent would run to
    // infinity.
    const double hz = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * hz / kSampleRate);
    // The floor on q keeps the damping finite, at 20 or less.
    m_k = 1.0 / std::max(q, 0.05);
    m_a1 = 1.0 / (1.0 + g * (g + m_k));
    m_a2 = g * m_a1;
    m_a3 = g * m_a2;
}

SvFilter::Output SvFilter::process(float input) {
    const double v3 = input - m_ic2;
    const double v1 = m_a1 * m_ic1 + m_a2 * v3;
    const double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - m_k * v1 - v2)};
}

} // namespace assetgen::sound
