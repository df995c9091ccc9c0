#pragma once

#include "Alignment.hpp"
#include "Image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace levelmaker {

// Reads a picture of any size from a JPEG (.jpg, .jpeg), PNG (.png), WebP (.webp) or HEIC (.heic,
// .heif) file, by its extension in any case, as opaque ARGB pixels upright as a viewer shows them
// (EXIF orientation applied); transparency is laid over white.
class PictureFile {
public:
    // Throws std::runtime_error naming the file when it is missing, unreadable or of another kind.
    static assetgen::Image load(const std::string& path);
    // Whether the name ends in an extension load() reads.
    static bool isPicture(const std::string& name);
    // How fit() maps a photo of w x h onto width x height: picture = photo * scale + offset.
    struct Fit {
        double scale = 1.0;
        double offsetX = 0.0;
        double offsetY = 0.0;
    };
    static Fit fitOf(int w, int h, int width, int height);
    // Uniform scale that covers width x height, then the centre cut to exactly that size.
    static assetgen::Image fit(const assetgen::Image& image, int width, int height);
    // The changed photo seen through `fit` of its original, where original points lie in it by `t`:
    // each picture pixel shows what the changed photo has at the same place of the scene. Pixels whose
    // place lies outside the changed photo are set in `outside` (width x height, 1 = outside) and are
    // black.
    static assetgen::Image fitAligned(const assetgen::Image& changed, const Similarity& t, const Fit& fit,
                                      int width, int height, std::vector<std::uint8_t>& outside);
};

} // namespace levelmaker
