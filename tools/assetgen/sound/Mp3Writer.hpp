#pragma once

#include "StereoBuffer.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen::sound {

// Encodes a stereo buffer to MP3 with LAME: 44.1 kHz joint stereo at a constant bit rate, with the
// LAME info tag in the first frame. The tag carries the encoder delay and padding, so a gapless
// decoder gives back exactly the buffer's frames and a looped track joins without a gap. No ID3
// tag is written, so equal input gives byte-equal files.
class Mp3Writer {
public:
    struct Settings {
        int bitrateKbps{128};
        // LAME's algorithm quality, 0 (best, slowest) to 9.
        int quality{2};
    };

    explicit Mp3Writer(Settings settings) : m_settings(settings) {}

    // Throws std::runtime_error when LAME refuses the settings or fails.
    std::vector<std::uint8_t> encode(const StereoBuffer& buffer) const;
    // Writes the encoding to path through a temporary file, so a failed run leaves no half file.
    // Throws std::runtime_error on encoder or file errors.
    void write(const StereoBuffer& buffer, const std::filesystem::path& path) const;

private:
    Settings m_settings;
};

} // namespace assetgen::sound
