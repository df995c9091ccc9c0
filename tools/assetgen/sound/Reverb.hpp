#pragma once

#include "StereoBuffer.hpp"

#include <cstddef>
#include <vector>

namespace assetgen::sound {

// A stereo room reverb: parallel damped comb filters into series all-pass filters per channel.
// On a loop buffer the reverb first runs once over the whole loop without output, so the tail of
// the loop's end is already ringing at its start and the loop point joins seamlessly.
class Reverb {
public:
    struct Settings {
        double roomSize{0.82};
        double damping{0.35};
        float wet{0.25};
        float dry{1.0f};
    };

    explicit Reverb(Settings settings);

    void apply(StereoBuffer& buffer);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t index{0};
        float store{0.0f};
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t index{0};
    };

    void pass(StereoBuffer& buffer, bool write);
    float combs(std::vector<Comb>& bank, float input);
    static float allpasses(std::vector<Allpass>& bank, float input);

    Settings m_settings;
    std::vector<Comb> m_combsLeft;
    std::vector<Comb> m_combsRight;
    std::vector<Allpass> m_allpassLeft;
    std::vector<Allpass> m_allpassRight;
};

} // namespace assetgen::sound
