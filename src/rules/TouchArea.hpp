#pragma once

namespace spotdiff::rules {

// The rectangle, centred on a difference's position, in which a touch finds it. Sizes are whole
// picture pixels; a table that gives none uses the 80 x 80 default.
struct TouchArea {
    static constexpr int kDefaultSize = 80;
    // The smallest side a table may give: a fingertip covers about this much of a picture.
    static constexpr int kMinSize = 40;

    int width = kDefaultSize;
    int height = kDefaultSize;

    // Whether a point (dx, dy) away from the centre lies strictly inside: |dx| < width / 2 and
    // |dy| < height / 2. The default area takes offsets up to 39.99 on each axis, not 40.
    bool contains(float dx, float dy) const;
    bool isDefault() const { return width == kDefaultSize && height == kDefaultSize; }

    bool operator==(const TouchArea&) const = default;
};

} // namespace spotdiff::rules
