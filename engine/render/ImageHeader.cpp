/*
 * Finds an image's size from its header bytes, with no pixel decoding. read picks the format by
 * the leading signature and passes the bytes to readPng, which finds the size at fixed offsets, or
 * to readJpeg, which hops from segment to segment until a frame header turns up. check adds the
 * size limits on top of read. The span's length is tested before bytes are read, so a file cut off
 * before its size yields nothing.
 */
#include "engine/render/ImageHeader.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace stage::render {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    // Widened before shifting, as a byte promoted to int could overflow at << 24. Bytes 00 00 02
    // 80 give 640.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

int be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

std::optional<ImageHeader> readPng(std::span<const std::uint8_t> b) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // Eight signature bytes, four of length and four of type put the width at 16 and the height at
    // 20.
    const std::uint32_t w = be32(b.data() + 16), h = be32(b.data() + 20);
    // Over 2^31 is outside any int: clamp it to a size the limits refuse.
    return ImageHeader{static_cast<int>(std::min<std::uint32_t>(w, 0x7fffffff)),
                       static_cast<int>(std::min<std::uint32_t>(h, 0x7fffffff)), ImageHeader::Format::Png};
}

bool isStartOfFrame(std::uint8_t marker) {
    // C0-CF are frames except C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeader> readJpeg(std::span<const std::uint8_t> b) {
    std::size_t pos = 2;
    while (pos + 4 <= b.size()) {
        if (b[pos] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = b[pos + 1];
        // Only one byte is skipped, so the second FF can be the start of the next marker.
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2; // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // image end or scan data before any frame header
        }
        const std::size_t length = static_cast<std::size_t>(be16(b.data() + pos + 2));
        // The length counts its own two bytes, so anything below 2 is malformed.
        if (length < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (pos + 9 > b.size()) {
                return std::nullopt;
            }
            return ImageHeader{be16(b.data() + pos + 7), be16(b.data() + pos + 5), ImageHeader::Format::Jpeg};
        }
        // The marker's two bytes are outside the length: a segment at 2 with length 16 leads to
        // 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageHeader> ImageHeader::read(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= kPng.size() && std::memcmp(bytes.data(), kPng.data(), kPng.size()) == 0) {
        return readPng(bytes);
    }
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        return readJpeg(bytes);
    }
    return std::nullopt;
}

std::optional<ImageHeader> ImageHeader::check(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::optional<ImageHeader> header = read(bytes);
    if (!header) {
        error = "not a PNG or JPEG image, or its header is cut short";
        return std::nullopt;
    }
    // Both limits are needed: 8192x2048 just fits, while 8192x8192 keeps to the side limit but has
    // four times the pixels allowed.
    if (header->width <= 0 || header->height <= 0 || header->width > kMaxSide || header->height > kMaxSide ||
        std::int64_t{header->width} * header->height > kMaxPixels) {
        error = "its header claims " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                ", over the " + std::to_string(kMaxSide) + " side and " + std::to_string(kMaxPixels) +
                " pixel limits";
        return std::nullopt;
    }
    return header;
}

} // namespace stage::render
