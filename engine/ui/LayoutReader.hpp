#pragma once

#include "engine/scene/Node.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace stage::ui {

// Builds node trees from layout files: UTF-8 JSON documents of the format in docs/layout-format.md.
//
// The root is named after the file (its base name without extension, "HomeLayer" for
// "ui/HomeLayer.csb") when it has no name of its own. Unknown kinds load as plain nodes, unknown or
// mistyped fields are skipped, a missing image leaves its node without a picture; each is logged with
// the file and the node. Nothing in the input can crash the reader: nesting deeper than kMaxDepth is
// cut off with a log line.
class LayoutReader {
public:
    static constexpr int kMaxDepth = 64;

    // The tree of layout file `fileName`, found through io::FileUtils. Null, with one log line naming
    // the file, when it is missing or is not a layout document.
    static RefPtr<scene::Node> createNodeWithFile(std::string_view fileName);
    // `count` separate trees of one layout file, which is read and parsed once: for lists of like
    // items. Empty where createNodeWithFile gives null, with the same single log line.
    static std::vector<RefPtr<scene::Node>> createNodesWithFile(std::string_view fileName, std::size_t count);
    // The same for text already in memory; `fileName` names it in log lines and gives the root's name.
    static RefPtr<scene::Node> createNodeFromText(std::string_view json, std::string_view fileName);

private:
    static std::vector<RefPtr<scene::Node>> buildTrees(std::string_view json, std::string_view fileName,
                                                       std::size_t count);
};

} // namespace stage::ui
