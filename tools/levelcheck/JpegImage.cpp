/*
 * Turns JPEG files or bytes into RGB pictures and refuses bad or oversized input before decoding
 * it. tryLoad() reads a bounded file and hands it to tryDecode(), which takes the size from
 * headerSize(), applies the pixel cap, and only then calls decodeBytes(). load() and decode() wrap
 * these two and turn a fault into an exception.
 */
#include "JpegImage.hpp"

#include "rules/BoundedFile.hpp"

#include <stdexcept>
#include <utility>

namespace levelcheck {

JpegImage JpegImage::fromRgb(int width, int height, std::vector<std::uint8_t> rgb) {
    // The signs are tested first, since a negative size cast to size_t would become a huge number.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
        throw std::invalid_argument("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " given " + std::to_string(rgb.size()) + " bytes");
    }
    JpegImage image;
    image.m_width = width;
    image.m_height = height;
    image.m_rgb = std::move(rgb);
    return image;
}

// Walks the marker segments up to the first frame header without decoding. width and height mean
// something only when it returns true.
bool JpegImage::headerSize(const std::string& bytes, int& width, int& height) {
    // char may be signed, so bytes of 0x80 and above would not compare equal to the marker values
    // without this cast.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) {
        return false;
    }
    std::size_t i = 2;
    // Four bytes must remain, the marker and its length, so the reads below stay inside the data.
    while (i + 4 <= bytes.size()) {
        if (at(i) != 0xFF) {
            return false;
        }
        const unsigned marker = at(i + 1);
        if (marker == 0xFF) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2; // markers without a length
            continue;
        }
        // The length is big-endian and counts its own two bytes, so less than 2 is malformed.
        // Bytes 00 10 mean 16, and the next marker is 18 bytes on.
        const std::size_t length = (std::size_t{at(i + 2)} << 8) | at(i + 3);
        if (length < 2 || marker == 0xDA || marker == 0xD9) {
            return false; // image data or the end before any frame header
        }
        // C4, C8 and CC lie in the frame range but do not start a frame.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The size fields end at i + 8: length, one precision byte, height, then width.
            if (length < 7 || i + 9 > bytes.size()) {
                return false;
            }
            height = static_cast<int>((unsigned{at(i + 5)} << 8) | at(i + 6));
            width = static_cast<int>((unsigned{at(i + 7)} << 8) | at(i + 8));
            return width > 0 && height > 0;
        }
        i += 2 + length;
    }
    return false;
}

bool JpegImage::tryDecode(const std::string& bytes, const std::string& name, JpegImage& out,
                          std::string& fault, long long maxPixels) {
    int width = 0;
    int height = 0;
    if (!headerSize(bytes, width, height)) {
        fault = name + " is not a readable JPEG: no frame header";
        return false;
    }
    // Each side can reach 65535, and their product would overflow a 32-bit int, hence the wider
    // type.
    if (static_cast<long long>(width) * height > maxPixels) {
        fault = name + " claims " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than the " + std::to_string(maxPixels) + " allowed";
        return false;
    }
    std::string why;
    if (!decodeBytes(bytes, out, why)) {
        fault = name + " is not a readable JPEG: " + why;
        return false;
    }
    // The decoder must agree with the header that passed the cap.
    if (out.m_width != width || out.m_height != height) {
        fault = name + " is not a readable JPEG: its header and its data disagree on its size";
        // The decoder has already filled the picture, so it is emptied to keep a refused one from
        // reaching the caller.
        out = JpegImage();
        return false;
    }
    return true;
}

bool JpegImage::tryLoad(const std::string& path, JpegImage& out, std::string& fault, long long maxPixels,
                        spotdiff::rules::BoundedFile::Links links) {
    std::string bytes;
    if (!spotdiff::rules::BoundedFile::read(path, kMaxFileBytes, bytes, fault, links)) {
        return false;
    }
    return tryDecode(bytes, path, out, fault, maxPixels);
}

JpegImage JpegImage::load(const std::string& path) {
    JpegImage image;
    std::string fault;
    if (!tryLoad(path, image, fault)) {
        throw std::runtime_error(fault);
    }
    return image;
}

JpegImage JpegImage::decode(const std::vector<unsigned char>& bytes, const std::string& name) {
    JpegImage image;
    std::string fault;
    if (!tryDecode(std::string(bytes.begin(), bytes.end()), name, image, fault)) {
        throw std::runtime_error(fault);
    }
    return image;
}

} // namespace levelcheck
