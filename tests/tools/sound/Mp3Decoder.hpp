#pragma once

#include <filesystem>
#include <vector>

namespace soundtest {

// Decoded audio: sample rate, channel count and interleaved float samples.
struct DecodedAudio {
    long rate{0};
    int channels{0};
    std::vector<float> samples;

    std::size_t frames() const {
        return channels == 0 ? 0 : samples.size() / static_cast<std::size_t>(channels);
    }
    double seconds() const {
        return rate == 0 ? 0.0 : static_cast<double>(frames()) / static_cast<double>(rate);
    }
    float at(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

// Decodes an MP3 file with libmpg123 in gapless mode: the encoder delay and padding recorded in
// the LAME tag are removed, as a looping player would. Throws std::runtime_error on failure.
DecodedAudio decodeMp3(const std::filesystem::path& path);

} // namespace soundtest
