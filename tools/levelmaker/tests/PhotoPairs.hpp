#pragma once

#include "ChangeTracer.hpp"
#include "Image.hpp"

#include <string>
#include <vector>

namespace levelmaker {

// Edits an author makes to a copy of a photo, each over a box given as fractions of the photo.
enum class PhotoEditKind {
    Remove,   // an object filled over with the colour around it
    Patch,    // an object covered by a neighbouring patch (a clone-stamp removal)
    Recolour, // hue turned by a third of the circle, lightness kept
    Clone,    // the patch copied to a second place (dx, dy further)
    Mirror,   // the patch mirrored left to right in place
    Enlarge,  // the patch drawn half as large again about its centre
    Stripe,   // a stripe of the patch cut out, the rest closing up
    Darken,   // the patch darkened
};

struct PhotoEdit {
    PhotoEditKind kind;
    double x, y, w, h;     // the box, fractions of the photo's width and height
    double dx = 0, dy = 0; // Clone and Patch: where the copy goes / comes from, fractions
    // Whether a person sees it plainly at game size (judged on the review sheets): some edits land on
    // flat or blurred parts of a photo where they hardly show.
    bool plain = true;
};

// How the pair's files are saved.
struct PhotoSaving {
    int originalQuality = 92;
    int changedQuality = 92;
    int changedOrientation = 1; // EXIF orientation the changed file is stored with (6, 8: sideways)
    int originalOrientation = 1;
    std::string changedExtension = ".jpg"; // .jpg, .webp, .heic, .png
    bool cmyk = false;                     // the changed file as an Adobe CMYK JPEG
    int narrower = 0;                      // px cut off the changed picture's right edge
    int shiftX = 0;                        // px the changed picture's content moves right (a slipped copy)
    double crop = 0.0; // share of each side a phone editor cropped off the changed picture
};

struct PhotoPair {
    std::string name;
    std::string source;         // a photo of mate-backgrounds by its name, or any photo by its full path
    double cropX, cropY, cropW; // the part of the source used, fractions (height from the shape)
    int width, height;          // the original's size
    std::vector<PhotoEdit> edits;
    PhotoSaving saving;
};

// Pairs made from the photographs Debian's mate-backgrounds ships (GPL-2+, see its copyright file),
// edited as an author edits them, with the ground truth of every edit.
class PhotoPairs {
public:
    static std::vector<PhotoPair> catalogue();
    // The displayed original and changed photos (before saving).
    static assetgen::Image original(const PhotoPair& pair);
    static assetgen::Image changed(const PhotoPair& pair, const assetgen::Image& original);
    // Writes NAME.jpg and NAME-changed.EXT into `folder` as the saving asks.
    static void write(const PhotoPair& pair, const std::string& folder);
    // The box every edit changed, in pixels of the original photo (a clone: the copy's place).
    static std::vector<Box> truth(const PhotoPair& pair);
    // The same boxes in pixels of the level's 590 x 550 picture.
    static std::vector<Box> truthInPicture(const PhotoPair& pair);
    static bool available();
};

} // namespace levelmaker
