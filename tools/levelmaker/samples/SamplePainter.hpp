#pragma once

#include "Image.hpp"
#include "Rgb.hpp"

#include <string>
#include <vector>

namespace levelmaker {

enum class SampleShape { Disc, Square, Star };

// One object of a sample picture. Place and size are shares of the picture: x of its width, y (down)
// and r (the radius) of its height, so one description draws the same scene at any size.
struct SampleObject {
    SampleShape shape = SampleShape::Disc;
    double x = 0.5;
    double y = 0.5;
    double r = 0.04;
    assetgen::Rgb colour;
};

// What the changed picture does to one object.
enum class SampleEdit { Missing, Added, Recoloured, Grown };

struct SampleChange {
    SampleEdit edit = SampleEdit::Recoloured;
    SampleObject object;     // the object as the original shows it (Added: as the changed one does)
    assetgen::Rgb newColour; // Recoloured
    double newRadius = 0.0;  // Grown
};

// A picture pair to paint: a meadow under a sky with fixed scenery, the objects both pictures share,
// and the changes of the changed picture. `changedWidth`/`changedHeight` of 0 mean the same size.
struct SamplePair {
    std::string name;
    int width = 590;
    int height = 550;
    int changedWidth = 0;
    int changedHeight = 0;
    std::vector<SampleObject> objects;
    std::vector<SampleChange> changes;
};

// Paints sample pairs with Cairo: the example level pack's pictures, and the pairs the level maker's
// tests feed it with differences of known places.
class SamplePainter {
public:
    static assetgen::Image paint(const SamplePair& pair, bool changed);
    // Writes NAME.png and NAME-changed.png into `folder`; throws std::runtime_error naming a file
    // that cannot be written.
    static void writePng(const SamplePair& pair, const std::string& folder);
    // The example pack's pairs: three garden scenes at sizes other than 590 x 550.
    static std::vector<SamplePair> examples();
};

} // namespace levelmaker
