#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct jpeg_decompress_struct;

namespace levelcheck {

// A decoded picture as 8-bit RGB triples, row by row.
class JpegImage {
public:
    // Decodes the file with libjpeg; throws std::runtime_error naming the file when it is missing or
    // not a readable JPEG.
    static JpegImage load(const std::string& path);
    // Decodes JPEG bytes held in memory; `name` stands for the file in error messages.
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
    // Decodes from the source `attach` sets up on the decompressor; `name` is used in error messages.
    static JpegImage read(const std::string& name,
                          const std::function<void(jpeg_decompress_struct&)>& attach);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgb;
};

} // namespace levelcheck
