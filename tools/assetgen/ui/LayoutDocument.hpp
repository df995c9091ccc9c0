#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

// A problem in a layout source, with the file and node it concerns in its message.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One node of a layout tree, with the defaults of docs/layout-format.md filled in.
struct LayoutNode {
    std::string kind = "node";
    std::string name;
    std::array<double, 2> pos{0, 0};
    std::array<double, 2> anchor{0, 0};
    bool ignoreAnchor = false;
    std::array<double, 2> size{0, 0};
    bool sizeGiven = false;
    std::array<double, 2> scale{1, 1};
    double rotation = 0;
    int z = 0;
    int tag = -1;
    bool visible = true;
    int opacity = 255;
    std::array<int, 3> color{255, 255, 255};
    // Images: `image` (sprite, loadingbar), `normal`/`pressed` (button), `glyphs` (textatlas),
    // `backdropImage` (panel).
    std::string image;
    std::string normal;
    std::string pressed;
    std::string glyphs;
    std::string backdropImage;
    std::string text;
    // "cover", "top", "bottom" or empty (stays in the design band).
    std::string window;
    std::array<int, 2> cell{0, 0};
    std::string start;
    double percent = 0;
    std::string direction = "left";
    bool hasBackdrop = false;
    std::array<int, 4> backdrop{0, 0, 0, 0};
    bool blockTouches = false;
    bool clip = false;
    bool swallow = true;
    std::vector<LayoutNode> children;
};

// A layout source read strictly: unknown kinds or fields, fields of another kind and wrongly typed
// values are errors here (the engine only logs them), so a typo fails the build instead of a screen.
class LayoutDocument {
public:
    // Throws LayoutError naming the file (and the node, where there is one).
    static LayoutDocument load(const std::filesystem::path& path);
    static LayoutDocument parse(const std::string& json, const std::string& fileName);

    const LayoutNode& root() const { return m_root; }
    const std::string& fileName() const { return m_fileName; }
    // The document re-serialised without whitespace, as packaged in the .csb file.
    const std::string& minified() const { return m_minified; }

    // Calls visit(node, parent) for every node, parents first; parent is null for the root.
    template <typename Visit> void forEach(Visit&& visit) const { walk(m_root, nullptr, visit); }

private:
    template <typename Visit>
    static void walk(const LayoutNode& node, const LayoutNode* parent, Visit& visit) {
        visit(node, parent);
        for (const auto& child : node.children) {
            walk(child, &node, visit);
        }
    }

    LayoutNode m_root;
    std::string m_fileName;
    std::string m_minified;
};

} // namespace assetgen
