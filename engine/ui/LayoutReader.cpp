/*
 * Builds node trees from a JSON layout document. The public entry points, for a file or for text,
 * meet in buildTrees, which parses once, checks the document and runs a TreeBuilder over its root
 * for each copy wanted. For each object the builder makes the node by kind, applies the common
 * fields, builds the children recursively and last logs the fields nobody read. Document-level
 * failures are logged and give an empty result, while faults in single fields or children are
 * skipped.
 */
#include "engine/ui/LayoutReader.hpp"

#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/ui/LayoutFields.hpp"
#include "engine/ui/LayoutKindReader.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>

namespace stage::ui {
namespace {

// Takes the file name without folders and last extension: "ui/main.menu.json" gives "main.menu". A
// dot in first place is part of the name, so ".hidden" stays whole.
std::string baseName(std::string_view fileName) {
    const auto slash = fileName.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? base : base.substr(0, dot));
}

// Runs after the kind's own fields, because loading a picture sets the content size and would
// overwrite a "size" applied earlier. Absent fields change nothing.
void applyCommonFields(scene::Node& node, LayoutFields& fields, bool sizeApplies) {
    if (auto anchor = fields.pair("anchor")) {
        node.setAnchorPoint(*anchor);
    }
    if (auto ignore = fields.boolean("ignoreAnchor")) {
        node.setIgnoreAnchorPointForPosition(*ignore);
    }
    // Read even when it does not apply, so it gets the line below and is not logged again as
    // unknown.
    if (auto size = fields.pair("size")) {
        if (sizeApplies) {
            // Negative sizes become zero: [-5, 20] gives 0 by 20.
            node.setContentSize({std::max(0.f, size->x), std::max(0.f, size->y)});
        } else {
            log("layout %.*s: node %s: \"size\" is set by the text, skipped",
                static_cast<int>(fields.fileName().size()), fields.fileName().data(), fields.label().c_str());
        }
    }
    if (auto pos = fields.pair("pos")) {
        node.setPosition(*pos);
    }
    if (auto scale = fields.scale("scale")) {
        node.setScale(scale->x, scale->y);
    }
    if (auto rotation = fields.number("rotation")) {
        node.setRotation(*rotation);
    }
    if (auto z = fields.integer("z")) {
        node.setLocalZOrder(*z);
    }
    if (auto tag = fields.integer("tag")) {
        node.setTag(*tag);
    }
    if (auto visible = fields.boolean("visible")) {
        node.setVisible(*visible);
    }
    if (auto opacity = fields.number("opacity")) {
        // Clamped before rounding so the cast to a byte cannot wrap: 300 gives 255 and 127.5 gives
        // 128.
        node.setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(*opacity, 0.f, 255.f))));
    }
    if (auto color = fields.color3("color")) {
        node.setColor(*color);
    }
    if (auto window = fields.string("window")) {
        if (*window == "cover") {
            node.setWindowFit(scene::WindowFit::Cover);
        } else if (*window == "top") {
            node.setWindowFit(scene::WindowFit::Top);
        } else if (*window == "bottom") {
            node.setWindowFit(scene::WindowFit::Bottom);
        } else {
            log("layout %.*s: node %s: \"window\" is \"%s\", not cover, top or bottom; skipped",
                static_cast<int>(fields.fileName().size()), fields.fileName().data(), fields.label().c_str(),
                window->c_str());
        }
    }
}

// Recursive builder for one tree; it keeps a view of the file name for its log lines, so the name
// must outlive it.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view fileName) : m_file(fileName) {}

    // The path is the parent's label, empty for the root, and depth is 0 there. A node "ok" under
    // "root/panel" is labelled "root/panel/ok", which then serves as the path of its own children.
    // Null means the node could not be made, and its subtree is dropped with it.
    RefPtr<scene::Node> build(const rapidjson::Value& object, const std::string& path, int depth) {
        // The name is not known yet, so a bad "name" field is logged under the parent's path with
        // a question mark; the real label replaces it right after.
        LayoutFields named(object, m_file, "\"" + path + "/?\"");
        const std::string name = named.string("name").value_or("");
        const std::string label = path.empty() ? name : path + "/" + name;
        named.setLabel("\"" + label + "\"");
        const std::string kind = named.string("kind").value_or("node");
        RefPtr<scene::Node> node = LayoutKindReader::create(kind, named);
        if (!node) {
            return nullptr;
        }
        node->setName(name);
        // A text atlas takes its size from its text, so "size" is refused for that kind alone.
        applyCommonFields(*node, named, kind != "textatlas");
        if (const rapidjson::Value* children = named.array("children")) {
            for (const rapidjson::Value& child : children->GetArray()) {
                if (!child.IsObject()) {
                    log("layout %.*s: node \"%s\": a child that is not an object, skipped",
                        static_cast<int>(m_file.size()), m_file.data(), label.c_str());
                    // One bad entry costs only itself; its siblings are still built.
                    continue;
                }
                // Tested for each child object, so a node on the deepest level with an empty
                // children array logs nothing. This bounds the recursion of build; breaking off
                // also means one line per node, not one per child.
                if (depth + 1 >= LayoutReader::kMaxDepth) {
                    log("layout %.*s: node \"%s\": nested deeper than %d levels, children skipped",
                        static_cast<int>(m_file.size()), m_file.data(), label.c_str(),
                        LayoutReader::kMaxDepth);
                    break;
                }
                if (RefPtr<scene::Node> built = build(child, label, depth + 1)) {
                    node->addChild(built.get());
                }
            }
        }
        // Has to stay after the kind's fields, the common ones and "children" have been read, or
        // those would be reported as unknown.
        named.logUnknownFields();
        return node;
    }

private:
    std::string_view m_file;
};

} // namespace

RefPtr<scene::Node> LayoutReader::createNodeWithFile(std::string_view fileName) {
    std::vector<RefPtr<scene::Node>> trees = createNodesWithFile(fileName, 1);
    return trees.empty() ? nullptr : trees.front();
}

std::vector<RefPtr<scene::Node>> LayoutReader::createNodesWithFile(std::string_view fileName,
                                                                   std::size_t count) {
    io::FileUtils& files = io::FileUtils::getInstance();
    // Checked first so that a missing file is logged as such and not as invalid JSON.
    if (!files.isFileExist(fileName)) {
        log("layout %.*s: file not found", static_cast<int>(fileName.size()), fileName.data());
        return {};
    }
    return buildTrees(files.getStringFromFile(fileName), fileName, count);
}

// The file name is not opened here; it serves the log lines and names a root that has no name of
// its own.
RefPtr<scene::Node> LayoutReader::createNodeFromText(std::string_view json, std::string_view fileName) {
    std::vector<RefPtr<scene::Node>> trees = buildTrees(json, fileName, 1);
    return trees.empty() ? nullptr : trees.front();
}

// Returns either count trees or none: if one root cannot be made, the copies already built are
// dropped. The copies share the parsed document but are built separately, so a faulty field is
// logged once per copy. A count of 0 gives an empty list.
std::vector<RefPtr<scene::Node>> LayoutReader::buildTrees(std::string_view json, std::string_view fileName,
                                                          std::size_t count) {
    const int nameLength = static_cast<int>(fileName.size());
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested file must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        log("layout %.*s: not valid JSON: %s at offset %zu", nameLength, fileName.data(),
            rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return {};
    }
    if (!doc.IsObject()) {
        log("layout %.*s: not a layout document (the top is not an object)", nameLength, fileName.data());
        return {};
    }
    // A missing or different "format" is a warning only; the document is refused just for lacking
    // a root object.
    auto format = doc.FindMember("format");
    if (format == doc.MemberEnd() || !format->value.IsString() ||
        std::string_view(format->value.GetString()) != "stage-layout") {
        log("layout %.*s: \"format\" is not \"stage-layout\"; reading it anyway", nameLength,
            fileName.data());
    }
    auto root = doc.FindMember("root");
    if (root == doc.MemberEnd() || !root->value.IsObject()) {
        log("layout %.*s: no \"root\" node object", nameLength, fileName.data());
        return {};
    }
    std::vector<RefPtr<scene::Node>> trees;
    for (std::size_t i = 0; i < count; ++i) {
        RefPtr<scene::Node> tree = TreeBuilder(fileName).build(root->value, "", 0);
        if (!tree) {
            return {};
        }
        // Filled in after the build, so log lines from inside the tree still show the root's empty
        // name.
        if (tree->getName().empty()) {
            tree->setName(baseName(fileName));
        }
        // The root's rectangle is the band its edge nodes measure from.
        tree->setWindowFit(scene::WindowFit::Band);
        trees.push_back(std::move(tree));
    }
    return trees;
}

} // namespace stage::ui
