#pragma once

#include "rules/PictureSize.hpp"
#include "rules/TouchArea.hpp"

namespace spotdiff::rules {

// One difference of a level: its table slot (1..8), its centre in picture pixels from the picture
// centre (x right, y up) and the area a touch finds it in.
struct Position {
    int slot = 0;
    int x = 0;
    int y = 0;
    TouchArea area{};

    // The centre in the picture's own pixels, from its top-left corner.
    int pixelX() const { return x + PictureSize::kCentreX; }
    int pixelY() const { return PictureSize::kCentreY - y; }
    // Whether a point of level-table space (from the picture centre, y up) finds this difference.
    bool touchedBy(float px, float py) const {
        return area.contains(px - static_cast<float>(x), py - static_cast<float>(y));
    }

    bool operator==(const Position&) const = default;
};

} // namespace spotdiff::rules
