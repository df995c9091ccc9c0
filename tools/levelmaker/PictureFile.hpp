#pragma once

#include "Image.hpp"

#include <string>

namespace levelmaker {

// Reads a picture of any size from a JPEG (.jpg, .jpeg) or PNG (.png) file, by its extension in any
// case, as opaque ARGB pixels; PNG transparency is laid over white.
class PictureFile {
public:
    // Throws std::runtime_error naming the file when it is missing, unreadable or of another kind.
    static assetgen::Image load(const std::string& path);
    // Whether the name ends in an extension load() reads.
    static bool isPicture(const std::string& name);
    // Uniform scale that covers width x height, then the centre cut to exactly that size.
    static assetgen::Image fit(const assetgen::Image& image, int width, int height);
};

} // namespace levelmaker
