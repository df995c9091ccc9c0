#pragma once

#include "Image.hpp"

#include <string>

namespace levelmaker {

// Readers for the files cameras and phones write, each returning opaque ARGB pixels as a viewer shows
// them (turned upright by the file's orientation) and throwing std::runtime_error naming the file
// when it cannot be read.
class PhotoReader {
public:
    // Baseline or progressive JPEG in grey, RGB, or CMYK/YCCK (Adobe's inverted form included),
    // turned by its EXIF orientation.
    static assetgen::Image jpeg(const std::string& path);
    // Lossy or lossless WebP; transparency is laid over white; turned by the orientation of its EXIF
    // chunk.
    static assetgen::Image webp(const std::string& path);
    // PNG; transparency is laid over white; turned by the orientation of its eXIf chunk.
    static assetgen::Image png(const std::string& path);
    // HEIC/HEIF (the primary image), with the file's own rotation and mirroring applied.
    static assetgen::Image heic(const std::string& path);
};

} // namespace levelmaker
