/*
 * Adds room sound by feeding the sum of both channels into two filter chains, one for each output
 * side. Each side adds up its parallel combs and passes the result through its all-pass stages in
 * series. The delay lines live in the object and apply does not clear them, so using one instance
 * on a second buffer carries the first one's tail into it.
 */
#include "Reverb.hpp"

#include <array>

namespace assetgen::sound {

namespace {

// Mutually prime delay lengths in samples at 44.1 kHz; the right channel is detuned by a few
// samples so the two sides decorrelate into a wide image.
constexpr std::array<std::size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllpassLengths{556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
constexpr float kWetScale = 3.0f;

} // namespace

Reverb::Reverb(Settings settings) : m_settings(settings) {
    for (const std::size_t length : kCombLengths) {
        m_combsLeft.push_back({std::vector<float>(length), 0, 0.0f});
        m_combsRight.push_back({std::vector<float>(length + kStereoSpread), 0, 0.0f});
    }
    for (const std::size_t length : kAllpassLengths) {
        m_allpassLeft.push_back({std::vector<float>(length), 0});
        m_allpassRight.push_back({std::vector<float>(length + kStereoSpread), 0});
    }
}

// Each comb reads its oldest sample before overwriting it, which makes the delay the full line
// length. The stored average dulls each repeat, and feedback must stay below 1 or the echoes do
// not die away.
float Reverb::combs(std::vector<Comb>& bank, float input) {
    const auto feedback = static_cast<float>(m_settings.roomSize);
    const auto damp = static_cast<float>(m_settings.damping);
    float sum = 0.0f;
    for (Comb& comb : bank) {
        const float out = comb.line[comb.index];
        comb.store = out * (1.0f - damp) + comb.store * damp;
        comb.line[comb.index] = input + comb.store * feedback;
        comb.index = (comb.index + 1) % comb.line.size();
        sum += out;
    }
    return sum;
}

// A lone 1 entering a 556-sample stage gives -1 at once, 1 after 556 samples and 0.5 after 1112.
float Reverb::allpasses(std::vector<Allpass>& bank, float input) {
    float value = input;
    for (Allpass& allpass : bank) {
        const float delayed = allpass.line[allpass.index];
        allpass.line[allpass.index] = value + delayed * 0.5f;
        allpass.index = (allpass.index + 1) % allpass.line.size();
        value = delayed - value;
    }
    return value;
}

void Reverb::pass(StereoBuffer& buffer, bool write) {
    auto& left = buffer.left();
    auto& right = buffer.right();
    const float wet = m_settings.wet * kWetScale;
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const float input = (left[i] + right[i]) * kInputGain;
        const float outLeft = allpasses(m_allpassLeft, combs(m_combsLeft, input));
        const float outRight = allpasses(m_allpassRight, combs(m_combsRight, input));
        if (write) {
            left[i] = left[i] * m_settings.dry + outLeft * wet;
            right[i] = right[i] * m_settings.dry + outRight * wet;
        }
    }
}

void Reverb::apply(StereoBuffer& buffer) {
    if (buffer.isLoop()) {
        // One silent lap is enough as long as the tail dies out within the length of the loop.
        pass(buffer, false);
    }
    pass(buffer, true);
}

} // namespace assetgen::sound
