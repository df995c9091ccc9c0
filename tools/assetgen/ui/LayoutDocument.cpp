/*
 * Turns a JSON layout source into a tree of LayoutNode values and stops at the first problem with
 * a LayoutError. LayoutDocument::load reads the bytes and hands them to parse, which checks the
 * JSON syntax, the format and the version, then lets Reader descend from the root, depth first.
 * Reader holds just the file name; the path to the current node travels along as an argument, so
 * that a message can point at it. The minified text is produced last, so it exists only for a
 * document that passed.
 */
#include "LayoutDocument.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

using Value = rapidjson::Value;

// A kind added here needs an entry in kKindFields too, even an empty one: Reader::node looks it up
// with at() as soon as the kind is accepted.
const std::set<std::string> kKinds = {"node",       "sprite", "button",  "textatlas",
                                      "loadingbar", "panel",  "pageview"};
// Allowed on a node of any kind. A field found neither here nor in the kind's own entry below is
// rejected.
const std::set<std::string> kCommonFields = {"kind",    "name",    "pos",      "anchor",   "ignoreAnchor",
                                             "size",    "scale",   "rotation", "z",        "tag",
                                             "visible", "opacity", "color",    "children", "window"};
const std::map<std::string, std::set<std::string>> kKindFields = {
    {"node", {}},
    {"sprite", {"image"}},
    {"button", {"normal", "pressed", "swallow"}},
    {"textatlas", {"text", "glyphs", "cell", "start"}},
    {"loadingbar", {"image", "percent", "direction"}},
    {"panel", {"backdrop", "backdropImage", "blockTouches", "clip"}},
    {"pageview", {}},
};

// Values are tested for presence and type before they are read, because RapidJSON asserts, rather
// than reporting an error, when a missing member or a wrong type is accessed.
class Reader {
public:
    explicit Reader(std::string fileName) : m_file(std::move(fileName)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LayoutError(m_file + ": " + where + ": " + what);
    }

    // Builds one node and, by recursion, its subtree. The path grows with each level: the second
    // child of a root named menu is reported as root "menu" > child 1.
    LayoutNode node(const Value& v, const std::string& path) const {
        if (!v.IsObject()) {
            fail(path, "a node must be an object");
        }
        LayoutNode n;
        if (v.HasMember("name")) {
            n.name = string(v["name"], path, "name");
        }
        // The name is read before the other fields so that their messages can carry it; a name of
        // the wrong type is reported by path alone.
        const std::string where = n.name.empty() ? path : path + " \"" + n.name + "\"";
        if (v.HasMember("kind")) {
            n.kind = string(v["kind"], where, "kind");
            if (!kKinds.count(n.kind)) {
                fail(where, "unknown kind \"" + n.kind + "\"");
            }
        }
        // An absent kind leaves the default "node", which has no fields of its own, so an image on
        // it is refused here. This loop lets the code below read the fields of all kinds without
        // asking which kind it has.
        const auto& own = kKindFields.at(n.kind);
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const std::string key = it->name.GetString();
            if (!kCommonFields.count(key) && !own.count(key)) {
                fail(where, "field \"" + key + "\" does not belong to a " + n.kind);
            }
        }
        // The default must be in place before pair runs, as pair leaves its target alone when the
        // key is absent. A sprite without an anchor thus gets 0.5, 0.5 and a panel 0, 0.
        const bool centred = n.kind != "node" && n.kind != "panel" && n.kind != "pageview";
        n.anchor = centred ? std::array<double, 2>{0.5, 0.5} : std::array<double, 2>{0, 0};
        pair(v, "pos", where, n.pos);
        pair(v, "anchor", where, n.anchor);
        // Tells an absent size from an explicit [0, 0], since both leave zeros in n.size.
        n.sizeGiven = pair(v, "size", where, n.size);
        if (v.HasMember("scale")) {
            // A single number scales both axes: 2 becomes {2, 2}.
            if (v["scale"].IsNumber()) {
                n.scale = {v["scale"].GetDouble(), v["scale"].GetDouble()};
            } else {
                pair(v, "scale", where, n.scale);
            }
        }
        n.ignoreAnchor = boolean(v, "ignoreAnchor", where, false);
        n.rotation = number(v, "rotation", where, 0);
        n.z = integer(v, "z", where, 0);
        n.tag = integer(v, "tag", where, -1);
        n.visible = boolean(v, "visible", where, true);
        n.opacity = integer(v, "opacity", where, 255);
        if (n.opacity < 0 || n.opacity > 255) {
            fail(where, "opacity must be 0..255");
        }
        if (v.HasMember("color")) {
            const auto c = ints<3>(v["color"], where, "color");
            n.color = {c[0], c[1], c[2]};
        }
        n.image = optString(v, "image", where);
        n.normal = optString(v, "normal", where);
        n.pressed = optString(v, "pressed", where);
        n.glyphs = optString(v, "glyphs", where);
        n.backdropImage = optString(v, "backdropImage", where);
        n.text = optString(v, "text", where);
        n.start = optString(v, "start", where);
        // The fallback is given here because optString would return an empty string, which the
        // check below refuses.
        n.direction = v.HasMember("direction") ? string(v["direction"], where, "direction") : "left";
        if (n.direction != "left" && n.direction != "right" && n.direction != "top") {
            fail(where, "direction must be \"left\", \"right\" or \"top\"");
        }
        n.window = optString(v, "window", where);
        // An absent window and an empty string look the same here, and both pass.
        if (!n.window.empty() && n.window != "cover" && n.window != "top" && n.window != "bottom") {
            fail(where, "window must be \"cover\", \"top\" or \"bottom\"");
        }
        n.percent = number(v, "percent", where, 0);
        if (v.HasMember("cell")) {
            // Cell sides may go up to 4096 instead of the default limit of 255. A zero passes at
            // this point and is refused by requireKindFields.
            const auto c = ints<2>(v["cell"], where, "cell", 4096);
            n.cell = {c[0], c[1]};
        }
        if (v.HasMember("backdrop")) {
            n.backdrop = ints<4>(v["backdrop"], where, "backdrop");
            n.hasBackdrop = true;
        }
        n.blockTouches = boolean(v, "blockTouches", where, false);
        n.clip = boolean(v, "clip", where, false);
        n.swallow = boolean(v, "swallow", where, true);
        // Runs once the node's own fields are read and before its children, so a parent's missing
        // field is reported ahead of problems further down.
        requireKindFields(n, where);
        if (v.HasMember("children")) {
            const Value& children = v["children"];
            if (!children.IsArray()) {
                fail(where, "children must be an array");
            }
            for (rapidjson::SizeType i = 0; i < children.Size(); ++i) {
                n.children.push_back(node(children[i], where + " > child " + std::to_string(i)));
            }
        }
        return n;
    }

private:
    // An empty string counts as missing: a sprite with "image": "" fails just like one without the
    // field.
    void requireKindFields(const LayoutNode& n, const std::string& where) const {
        if (n.kind == "sprite" && n.image.empty()) {
            fail(where, "a sprite needs an image");
        }
        if (n.kind == "button" && n.normal.empty()) {
            fail(where, "a button needs a normal image");
        }
        if (n.kind == "loadingbar" && n.image.empty()) {
            fail(where, "a loading bar needs an image");
        }
        if (n.kind == "textatlas") {
            // size() counts bytes, so start must be a single-byte character. A cell that was left
            // out is still {0, 0} and fails here.
            if (n.glyphs.empty() || n.cell[0] <= 0 || n.cell[1] <= 0 || n.start.size() != 1) {
                fail(where, "a text atlas needs glyphs, a positive cell and a one-character start");
            }
            // Characters are compared by code: with start "0" (48), the text "12" passes and "/"
            // (47) does not. An empty text passes.
            for (char c : n.text) {
                if (c < n.start[0]) {
                    fail(where,
                         std::string("text character '") + c + "' lies before the sheet's first glyph");
                }
            }
        }
    }

    std::string string(const Value& v, const std::string& where, const char* key) const {
        if (!v.IsString()) {
            fail(where, std::string(key) + " must be a string");
        }
        return v.GetString();
    }
    std::string optString(const Value& v, const char* key, const std::string& where) const {
        return v.HasMember(key) ? string(v[key], where, key) : std::string();
    }
    double number(const Value& v, const char* key, const std::string& where, double fallback) const {
        if (!v.HasMember(key)) {
            return fallback;
        }
        if (!v[key].IsNumber()) {
            fail(where, std::string(key) + " must be a number");
        }
        return v[key].GetDouble();
    }
    // A whole number must be written without a fraction: RapidJSON parses 5.0 as a double, so
    // IsInt refuses it, as it does a value beyond 32 bits.
    int integer(const Value& v, const char* key, const std::string& where, int fallback) const {
        if (!v.HasMember(key)) {
            return fallback;
        }
        if (!v[key].IsInt()) {
            fail(where, std::string(key) + " must be an integer");
        }
        return v[key].GetInt();
    }
    bool boolean(const Value& v, const char* key, const std::string& where, bool fallback) const {
        if (!v.HasMember(key)) {
            return fallback;
        }
        if (!v[key].IsBool()) {
            fail(where, std::string(key) + " must be true or false");
        }
        return v[key].GetBool();
    }
    // Returns whether the key was present. If it was not, out keeps the caller's default; if it
    // was, both numbers are replaced together or the call throws.
    bool pair(const Value& v, const char* key, const std::string& where, std::array<double, 2>& out) const {
        if (!v.HasMember(key)) {
            return false;
        }
        const Value& a = v[key];
        if (!a.IsArray() || a.Size() != 2 || !a[0].IsNumber() || !a[1].IsNumber()) {
            fail(where, std::string(key) + " must be [number, number]");
        }
        out = {a[0].GetDouble(), a[1].GetDouble()};
        return true;
    }
    template <std::size_t N>
    std::array<int, N> ints(const Value& a, const std::string& where, const char* key,
                            int maxValue = 255) const {
        if (!a.IsArray() || a.Size() != N) {
            fail(where, std::string(key) + " must be an array of " + std::to_string(N) + " integers");
        }
        std::array<int, N> out{};
        for (rapidjson::SizeType i = 0; i < N; ++i) {
            // IsInt must stay first in this condition, as GetInt may be called only on a value
            // that passed it.
            if (!a[i].IsInt() || a[i].GetInt() < 0 || a[i].GetInt() > maxValue) {
                fail(where, std::string(key) + " must be an array of " + std::to_string(N) + " integers");
            }
            out[i] = a[i].GetInt();
        }
        return out;
    }

    std::string m_file;
};

} // namespace

// The name given here only labels messages and the result; no file is opened.
LayoutDocument LayoutDocument::parse(const std::string& json, const std::string& fileName) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        throw LayoutError(fileName + ": JSON error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                          rapidjson::GetParseError_En(doc.GetParseError()));
    }
    Reader reader(fileName);
    // IsObject has to come first, since HasMember asserts on a document that is, say, an array.
    if (!doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString() ||
        std::string(doc["format"].GetString()) != "stage-layout") {
        reader.fail("document", "format must be \"stage-layout\"");
    }
    if (!doc.HasMember("version") || !doc["version"].IsInt() || doc["version"].GetInt() != 1) {
        reader.fail("document", "version must be 1");
    }
    if (!doc.HasMember("root")) {
        reader.fail("document", "no root node");
    }
    LayoutDocument out;
    out.m_fileName = fileName;
    out.m_root = reader.node(doc["root"], "root");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Writes from the parsed JSON, not from the node tree, so defaults filled in by Reader do not
    // appear and members keep their order.
    doc.Accept(writer);
    out.m_minified = buffer.GetString();
    return out;
}

LayoutDocument LayoutDocument::load(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, so the offset in a JSON error matches the
    // file.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw LayoutError(path.string() + ": cannot be read");
    }
    std::ostringstream text;
    // An empty file gives an empty string, which parse then reports as a JSON error.
    text << file.rdbuf();
    return parse(text.str(), path.string());
}

} // namespace assetgen
