#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace stage::render {

// The size an image file claims in its header, read without decoding anything, and the largest
// size the engine agrees to decode. A decoder asks before it allocates, so a file whose header
// lies about a huge size costs nothing.
struct ImageHeader {
    enum class Format { Png, Jpeg };

    int width = 0;
    int height = 0;
    Format format = Format::Png;

    // Widest or tallest image accepted, and most pixels (64 MB of RGBA).
    static constexpr int kMaxSide = 8192;
    static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 4096;

    // The width and height of a PNG (IHDR) or JPEG (first start-of-frame); nothing when the bytes
    // are neither or the header is cut short.
    static std::optional<ImageHeader> read(std::span<const std::uint8_t> bytes);
    // The header when it can be read and its size is within the limits; else nothing with a
    // one-line reason in `error`.
    static std::optional<ImageHeader> check(std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace stage::render
