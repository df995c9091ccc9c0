#pragma once

#include "engine/scene/Node.hpp"
#include "engine/ui/LayoutFields.hpp"

#include <string_view>

namespace stage::ui {

// Makes the node of one layout kind and applies the fields only that kind has (docs/layout-format.md).
// Every maker returns a usable node: a missing image is logged and leaves the node without a picture.
class LayoutKindReader {
public:
    // The node for `kind`; an unknown kind is logged and read as a plain node.
    static RefPtr<scene::Node> create(std::string_view kind, LayoutFields& fields);

private:
    static RefPtr<scene::Node> sprite(LayoutFields& fields);
    static RefPtr<scene::Node> button(LayoutFields& fields);
    static RefPtr<scene::Node> textAtlas(LayoutFields& fields);
    static RefPtr<scene::Node> loadingBar(LayoutFields& fields);
    static RefPtr<scene::Node> panel(LayoutFields& fields);
    static RefPtr<scene::Node> pageView(LayoutFields& fields);
};

} // namespace stage::ui
