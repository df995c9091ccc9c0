#pragma once

namespace assetgen::sound {

// A state-variable filter (trapezoidal integration) that stays stable while its cutoff moves
// from sample to sample, so it serves for filter envelopes and sweeps.
class SvFilter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };

    SvFilter(double cutoffHz, double q);

    // Cutoff is clamped below the Nyquist frequency.
    void setCutoff(double cutoffHz, double q);
    Output process(float input);
    float lowPass(float input) { return process(input).low; }
    float bandPass(float input) { return process(input).band; }
    float highPass(float input) { return process(input).high; }

private:
    double m_k{1.0};
    double m_a1{0.0};
    double m_a2{0.0};
    double m_a3{0.0};
    double m_ic1{0.0};
    double m_ic2{0.0};
};

} // namespace assetgen::sound
