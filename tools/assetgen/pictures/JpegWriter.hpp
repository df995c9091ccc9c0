#pragma once

#include "Image.hpp"

#include <string>
#include <vector>

namespace assetgen {

// Encodes a picture as a baseline JPEG with libjpeg, full-resolution chroma so colour edges stay crisp.
class JpegWriter {
public:
    explicit JpegWriter(int quality = 90) : m_quality(quality) {}

    // Throws std::runtime_error naming the path when the file cannot be written.
    void write(const std::string& path, const Image& image) const;
    // The JPEG file's bytes, as write() stores them; throws std::runtime_error when encoding fails.
    std::vector<unsigned char> encode(const Image& image) const;

private:
    int m_quality;
};

} // namespace assetgen
