#pragma once

#include "Image.hpp"

#include <cstddef>
#include <cstdint>

namespace levelmaker {

// The orientation a camera records in a picture's EXIF block (tag 0x0112): 1 is upright as stored,
// 2-8 ask the viewer to mirror and/or turn the stored pixels. Phones store portrait photos sideways
// with 6 or 8.
class ExifOrientation {
public:
    // The orientation in an APP1 block's payload (starting at "Exif\0\0"); 1 when the block holds none
    // or is damaged.
    static int read(const std::uint8_t* data, std::size_t size);
    // The same for a bare TIFF block, as PNG's eXIf and WebP's EXIF chunks hold it (a leading
    // "Exif\0\0", which some writers add there too, is skipped).
    static int readTiff(const std::uint8_t* data, std::size_t size);
    // The picture as a viewer shows it; orientation values outside 2-8 leave it as it is.
    static assetgen::Image apply(const assetgen::Image& stored, int orientation);
};

} // namespace levelmaker
