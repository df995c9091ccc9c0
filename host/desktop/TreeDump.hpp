#pragma once

#include <string>

namespace stage::scene {
class Node;
}

namespace spotdiff::desktop {

// The automation driver's view of a node tree, as JSON: kind, name, tag, z, visible, opacity,
// pos [x, y] in the parent, world [x, y, w, h] (the axis-aligned rectangle in window coordinates),
// anchor, touch (the touch area of a widget that takes touches), scale, text for labels, image for
// the frame or file shown with color [r, g, b] (its tint), and children in drawing order.
class TreeDump {
public:
    static std::string toJson(const stage::scene::Node& node);

    TreeDump() = delete;
};

} // namespace spotdiff::desktop
