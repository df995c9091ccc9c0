#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace stage::render {

// Pixels as a decoder hands them over: RGBA8, row-major, top row first, straight alpha.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Turns the bytes of an image file (PNG, JPEG) into pixels. The engine itself has no codec; a
// backend provides one and the host (or a test) installs it with setCurrent.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The pixels, or nothing with a one-line reason in `error`.
    virtual std::optional<DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                               std::string& error) const = 0;
    // Called by a worker thread that has decoded with this decoder, just before it ends: frees what
    // the decoder's libraries keep per thread. Nothing by default.
    virtual void endThread() const {}

    // The installed decoder, or null when none is.
    static const ImageDecoder* current();
    // The same, shared: work on other threads holds the decoder it started with even if another is
    // installed meanwhile.
    static std::shared_ptr<const ImageDecoder> currentShared();
    // Replaces the installed decoder; null uninstalls it.
    static void setCurrent(std::unique_ptr<ImageDecoder> decoder);
};

} // namespace stage::render
