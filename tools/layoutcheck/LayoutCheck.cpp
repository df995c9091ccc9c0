/*
 * Turns a JSON requirements document into lists of expected nodes per layout, then compares
 * layouts with them. loadRequirements() has to succeed before check() has anything to compare. For
 * each layout, check() builds the node tree with the engine's loader, gathers what was logged
 * meanwhile, and looks up every required name in the tree. Unmet requirements and a failed load
 * become problems, while log lines become notes that leave the result ok.
 */
#include "LayoutCheck.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/ui/LayoutReader.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <functional>

namespace layoutcheck {
namespace {

using stage::scene::Node;

// Only the last extension goes, and a leading dot is not taken for one: "ui/Menu.v2.json" gives
// "Menu.v2", and ".json" stays ".json".
std::string layoutKey(std::string_view fileName) {
    const auto slash = fileName.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? base : base.substr(0, dot));
}

// Walks the whole tree, parents before children and starting with `node` itself. Names may repeat,
// so every match is kept; the pointers are borrowed and valid only while the tree lives.
void collect(Node* node, const std::string& name, std::vector<Node*>& out) {
    if (node->getName() == name) {
        out.push_back(node);
    }
    for (const auto& child : node->getChildren()) {
        collect(child.get(), name, out);
    }
}

bool sameAnchor(stage::Vec2 a, stage::Vec2 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

// Why `node` does not meet `req`, or "" when it does.
std::string mismatch(const Node& node, const Requirement& req) {
    // Kind, parent and anchor are tested in that order and only the first mismatch is reported.
    const std::string kind = node.kindName();
    if (kind != req.kind) {
        return "is a " + kind + ", expected a " + req.kind;
    }
    // The root has no parent to ask for a name, so this text takes its place in both the
    // comparison and the message.
    const std::string parent =
        node.getParent() ? node.getParent()->getName() : std::string("(none: it is the root)");
    if (parent != req.parent) {
        return "has parent \"" + parent + "\", expected \"" + req.parent + "\"";
    }
    if (req.anchor && !sameAnchor(node.getAnchorPoint(), *req.anchor)) {
        return stage::format("has anchor [%g, %g], expected [%g, %g]", node.getAnchorPoint().x,
                             node.getAnchorPoint().y, req.anchor->x, req.anchor->y);
    }
    return {};
}

std::optional<Requirement> readRequirement(const rapidjson::Value& v) {
    if (!v.IsObject()) {
        return std::nullopt;
    }
    Requirement req;
    // The three strings are mandatory, and an empty one is refused like a missing one.
    for (auto [key, field] : {std::pair{"name", &req.name}, {"kind", &req.kind}, {"parent", &req.parent}}) {
        auto it = v.FindMember(key);
        if (it == v.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0) {
            return std::nullopt;
        }
        *field = it->value.GetString();
    }
    // Leaving the anchor out means it is not checked, but one that is present must be two numbers;
    // even null rejects the entry.
    if (auto it = v.FindMember("anchor"); it != v.MemberEnd()) {
        const rapidjson::Value& a = it->value;
        if (!a.IsArray() || a.Size() != 2 || !a[0].IsNumber() || !a[1].IsNumber()) {
            return std::nullopt;
        }
        req.anchor = stage::Vec2{static_cast<float>(a[0].GetDouble()), static_cast<float>(a[1].GetDouble())};
    }
    return req;
}

bool isImageLookup(std::string_view line) {
    return line.starts_with("TextureCache:") || line.starts_with("Sprite:") ||
           line.find("without a picture") != std::string_view::npos;
}

} // namespace

bool LayoutCheck::loadRequirements(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested input cannot exhaust the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        error = stage::format("not valid JSON: %s at offset %zu",
                              rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the top is not an object of layout names";
        return false;
    }
    // Earlier requirements survive a parse error or a wrong top value; from here on they are
    // replaced, and a later error leaves only the entries read so far.
    m_required.clear();
    for (auto layout = doc.MemberBegin(); layout != doc.MemberEnd(); ++layout) {
        const std::string name = layout->name.GetString();
        if (!layout->value.IsArray()) {
            error = "\"" + name + "\" is not a list of nodes";
            return false;
        }
        // A layout name that occurs twice in the document adds to the same list.
        std::vector<Requirement>& list = m_required[name];
        for (rapidjson::SizeType i = 0; i < layout->value.Size(); ++i) {
            std::optional<Requirement> req = readRequirement(layout->value[i]);
            if (!req) {
                error = stage::format(
                    "\"%s\" entry %u needs string name, kind and parent (and an [x, y] anchor if any)",
                    name.c_str(), static_cast<unsigned>(i));
                return false;
            }
            list.push_back(std::move(*req));
        }
    }
    return true;
}

CheckResult LayoutCheck::check(std::string_view layoutJson, std::string_view fileName) const {
    CheckResult result;
    std::vector<std::string> logged;
    // The sink holds a reference to the local `logged`, so it must be reset before this function
    // returns.
    stage::setLogSink([&logged](std::string_view, std::string_view line) { logged.emplace_back(line); });
    stage::RefPtr<Node> root = stage::ui::LayoutReader::createNodeFromText(layoutJson, fileName);
    stage::setLogSink({});
    for (const std::string& line : logged) {
        if (!isImageLookup(line)) {
            result.notes.push_back(line);
        }
    }
    const std::string file(fileName);
    // The first logged line is quoted as the likely cause, even if it is an image lookup left out
    // of the notes.
    if (!root) {
        result.problems.push_back(file + ": not a layout the game can load" +
                                  (logged.empty() ? std::string() : " (" + logged.front() + ")"));
        return result;
    }
    auto required = m_required.find(layoutKey(fileName));
    if (required == m_required.end()) {
        return result;
    }
    for (const Requirement& req : required->second) {
        std::vector<Node*> found;
        collect(root.get(), req.name, found);
        if (found.empty()) {
            result.problems.push_back(file + ": node \"" + req.name + "\" (" + req.kind + " under \"" +
                                      req.parent + "\") is missing");
            continue;
        }
        std::string why;
        bool met = false;
        for (const Node* node : found) {
            std::string reason = mismatch(*node, req);
            met = met || reason.empty();
            // One matching node is enough. With two nodes named "title", a Label and then the
            // required Sprite, the Label's reason is kept here but dropped because `met` becomes
            // true. If none matches, the first node's reason is reported.
            if (why.empty()) {
                why = reason;
            }
        }
        if (!met) {
            result.problems.push_back(file + ": node \"" + req.name + "\" " + why);
        }
    }
    return result;
}

} // namespace layoutcheck
