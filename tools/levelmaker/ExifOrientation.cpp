/*
 * Reads the orientation value from an Exif block and turns a picture upright by it. read() insists
 * on the Exif header, while readTiff() accepts the TIFF data with or without it; both answer 1,
 * meaning no change, whenever the data is missing, cut short or malformed. The value then goes to
 * apply(), which returns the picture unchanged for 1 and for values out of range.
 */
#include "ExifOrientation.hpp"

#include <cstring>

namespace levelmaker {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::size_t kEntrySize = 12;

// A TIFF block in either byte order, every read bounds-checked.
struct Tiff {
    const std::uint8_t* data;
    std::size_t size;
    bool little;

    // Written without at + n, which could overflow; testing `at` first keeps the subtraction from
    // wrapping. u16() and u32() do no check of their own, so callers ask here first.
    bool has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    std::uint16_t u16(std::size_t at) const {
        return little ? static_cast<std::uint16_t>(data[at] | data[at + 1] << 8)
                      : static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const {
        return little ? std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16
                      : std::uint32_t{u16(at)} << 16 | std::uint32_t{u16(at + 2)};
    }
};

constexpr char kExifHeader[] = "Exif\0"; // with the terminator: "Exif\0\0"

bool startsWithHeader(const std::uint8_t* data, std::size_t size) {
    return size >= 6 && std::memcmp(data, kExifHeader, 6) == 0;
}

} // namespace

int ExifOrientation::read(const std::uint8_t* data, std::size_t size) {
    return startsWithHeader(data, size) ? readTiff(data, size) : 1;
}

int ExifOrientation::readTiff(const std::uint8_t* data, std::size_t size) {
    if (startsWithHeader(data, size)) {
        // Offsets inside the block count from the byte-order mark, so the header has to be skipped
        // before any is used.
        data += 6;
        size -= 6;
    }
    Tiff tiff{data, size, false};
    if (!tiff.has(0, 8)) {
        return 1;
    }
    if (tiff.data[0] == 'I' && tiff.data[1] == 'I') {
        tiff.little = true;
    } else if (!(tiff.data[0] == 'M' && tiff.data[1] == 'M')) {
        return 1;
    }
    if (tiff.u16(2) != 42) {
        return 1;
    }
    // The offset comes from the data and may point anywhere, hence the check before the entry
    // count is read.
    const std::size_t ifd = tiff.u32(4);
    if (!tiff.has(ifd, 2)) {
        return 1;
    }
    const std::size_t count = tiff.u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + i * kEntrySize;
        if (!tiff.has(entry, kEntrySize)) {
            return 1;
        }
        if (tiff.u16(entry) == kOrientationTag) {
            // A 16-bit value sits at the start of the entry's four-byte value field in either byte
            // order, so reading two bytes at offset 8 works for both.
            const int value = tiff.u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

assetgen::Image ExifOrientation::apply(const assetgen::Image& stored, int orientation) {
    if (orientation < 2 || orientation > 8) {
        return stored;
    }
    const int w = stored.width;
    const int h = stored.height;
    // Values 5 to 8 swap the axes, so width and height change places while the pixel count stays
    // the same.
    const bool turned = orientation >= 5;
    assetgen::Image out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.pixels.resize(stored.pixels.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Goes through the output and looks up the stored pixel for each place, so every
            // output pixel is set exactly once. With orientation 6 and a stored 4 x 3 picture,
            // output (0, 0) comes from stored (0, 2): the bottom-left corner moves to the top
            // left, a clockwise quarter turn.
            int sx = x;
            int sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            default:
                sx = w - 1 - y;
                sy = x;
                break; // 8
            }
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = stored.at(sx, sy);
        }
    }
    return out;
}

} // namespace levelmaker
