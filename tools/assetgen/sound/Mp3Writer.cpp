/*
 * Turns float samples into MP3 bytes in memory, then puts them on disk in a separate step.
 * Encoding configures LAME, feeds it fixed-size chunks, flushes what it still holds and finally
 * patches the first frame, and that order matters because the tag describes the completed stream.
 * Writing starts only once encoding has succeeded, so an encoder error leaves the disk untouched.
 */
#include "Mp3Writer.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace assetgen::sound {

namespace {

// Closes the encoder on every way out of encode, including the throws.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LamePtr = std::unique_ptr<lame_global_flags, LameDeleter>;

constexpr int kChunkFrames = 8192;
// LAME's documented worst case for an output buffer: 1.25 * samples + 7200 bytes.
constexpr int kChunkBytes = kChunkFrames * 5 / 4 + 7200;

} // namespace

std::vector<std::uint8_t> Mp3Writer::encode(const StereoBuffer& buffer) const {
    LamePtr lame(lame_init());
    if (!lame) {
        throw std::runtime_error("lame_init failed");
    }
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), m_settings.bitrateKbps);
    lame_set_quality(lame.get(), m_settings.quality);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    // This call checks the values set above and readies the encoder, so it must follow the setters
    // and precede the first chunk.
    if (lame_init_params(lame.get()) < 0) {
        throw std::runtime_error("LAME rejected the encoder settings");
    }

    std::vector<std::uint8_t> out;
    std::vector<unsigned char> chunk(kChunkBytes);
    const auto frames = static_cast<int>(buffer.frames());
    // 20000 frames go in as 8192, 8192 and 3616. LAME may return 0 bytes for a chunk while it
    // buffers input, which is not an error.
    for (int first = 0; first < frames; first += kChunkFrames) {
        const int count = std::min(kChunkFrames, frames - first);
        const int bytes =
            lame_encode_buffer_ieee_float(lame.get(), buffer.left().data() + first,
                                          buffer.right().data() + first, count, chunk.data(), kChunkBytes);
        if (bytes < 0) {
            throw std::runtime_error("LAME encoding failed with code " + std::to_string(bytes));
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + bytes);
    }
    const int tailBytes = lame_encode_flush(lame.get(), chunk.data(), kChunkBytes);
    if (tailBytes < 0) {
        throw std::runtime_error("LAME flush failed with code " + std::to_string(tailBytes));
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + tailBytes);

    // The stream opens with a placeholder frame of the tag's size; the finished tag replaces it.
    const std::size_t tagBytes = lame_get_lametag_frame(lame.get(), chunk.data(), chunk.size());
    // Zero means LAME has no tag to give; a size beyond the stream would make the copy below
    // overrun out.
    if (tagBytes == 0 || tagBytes > out.size()) {
        throw std::runtime_error("LAME produced no info tag");
    }
    std::copy_n(chunk.begin(), tagBytes, out.begin());
    return out;
}

void Mp3Writer::write(const StereoBuffer& buffer, const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> bytes = encode(buffer);
    std::filesystem::path temporary = path;
    // Sitting beside the target keeps both names on one file system, which the rename needs.
    temporary += ".tmp";
    {
        // The inner scope closes the file before the rename, since Windows can refuse to rename an
        // open file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

} // namespace assetgen::sound
