#pragma once

#include "rules/BoundedFile.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace levelcheck {

// A decoded picture as 8-bit RGB triples, row by row.
//
// Every read goes through the same gate, on every build: the file must be a regular file of at most
// kMaxFileBytes, and its header's width x height at most the caller's pixel cap, before a decoder
// sees a byte. The try* functions report faults without exceptions; load() and decode() throw them.
class JpegImage {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
    // The default pixel cap: a large camera photo, about 160 MB decoded.
    static constexpr long long kMaxPixels = 50'000'000;

    JpegImage() = default;

    // True with the picture in `out`; false with a fault naming the file (missing, not a regular
    // file, too large, a header claiming more than `maxPixels`, not a readable JPEG).
    static bool
    tryLoad(const std::string& path, JpegImage& out, std::string& fault, long long maxPixels = kMaxPixels,
            spotdiff::rules::BoundedFile::Links links = spotdiff::rules::BoundedFile::Links::Follow);
    // Same for JPEG bytes held in memory; `name` stands for the file in faults.
    static bool tryDecode(const std::string& bytes, const std::string& name, JpegImage& out,
                          std::string& fault, long long maxPixels = kMaxPixels);
    // The size a JPEG's frame header gives, read without decoding; false with a fault when there is
    // no frame header before the image data.
    static bool headerSize(const std::string& bytes, int& width, int& height);

    // As tryLoad and tryDecode, throwing std::runtime_error with the fault.
    static JpegImage load(const std::string& path);
    static JpegImage decode(const std::vector<unsigned char>& bytes, const std::string& name);
    // A picture from RGB triples already in memory, row by row; throws std::invalid_argument when `rgb`
    // does not hold width x height triples.
    static JpegImage fromRgb(int width, int height, std::vector<std::uint8_t> rgb);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::uint8_t* pixel(int x, int y) const {
        return &m_rgb[(static_cast<std::size_t>(y) * m_width + x) * 3];
    }

private:
    // The decoder of the build (libjpeg, or SDL_image on the web), given bytes whose header passed;
    // false with the decoder's reason in `why`.
    static bool decodeBytes(const std::string& bytes, JpegImage& out, std::string& why);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgb;
};

} // namespace levelcheck
