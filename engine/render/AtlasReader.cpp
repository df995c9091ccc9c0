/*
 * Turns the XML text of a sprite sheet's property list into an AtlasDocument holding the texture
 * name and the usable frames in file order. parse() checks the outline of the document first, then
 * hands each named frame to readFrame(), which builds either a plain rectangle or, through
 * readPieces(), a frame in parts. Lookups by key rest on dictValue(), because a property list
 * stores a key and its value as neighbouring elements. A fault in the outline rejects the whole
 * atlas, while a fault inside one frame drops only that frame; both are logged.
 */
#include "engine/render/AtlasReader.hpp"

#include "engine/base/Log.hpp"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace stage::render {
namespace {

// The value element following each <key> of a <dict>. A key without a value ends the dict.
std::optional<pugi::xml_node> dictValue(pugi::xml_node dict, std::string_view key) {
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) {
            continue;
        }
        // Whitespace text or XML comments may stand between a key and its value, so only an
        // element counts.
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        // Two keys in a row mean the first has no value. In
        // <key>a</key><key>b</key><integer>1</integer>, asking for "a" gives nothing, while "b" is
        // still found because child has not moved past it.
        const bool valueless = !value || std::strcmp(value.name(), "key") == 0;
        // The first match decides, so a later duplicate of the key is ignored.
        if (key == child.child_value()) {
            return valueless ? std::nullopt : std::optional<pugi::xml_node>(value);
        }
        if (!valueless) {
            child = value;
        }
    }
    return std::nullopt;
}

// Returns a view into `text`, not a copy: it is valid only as long as the XML document that owns
// the characters.
std::string_view trimmed(const char* text) {
    std::string_view s(text);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// An <integer> whose whole text is a number that fits an int.
std::optional<int> integerValue(pugi::xml_node dict, std::string_view key) {
    std::optional<pugi::xml_node> node = dictValue(dict, key);
    if (!node || std::strcmp(node->name(), "integer") != 0) {
        return std::nullopt;
    }
    const std::string_view text = trimmed(node->child_value());
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to stop at the very end rejects "12px" and "1.5". A number such as
    // 3000000000 fits the long long but fails the int range test, and one too long even for that
    // is reported through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The integers `keys` of `dict`, in order; the first key missing or not an integer when one is.
template <std::size_t N>
std::optional<std::string_view> integers(pugi::xml_node dict, const char* const (&keys)[N], int (&out)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<int> n = integerValue(dict, keys[i]);
        if (!n) {
            // A returned key means failure, and an empty result means all N were read. Earlier
            // entries of `out` are already filled by then, so callers use the numbers only on
            // success.
            return keys[i];
        }
        out[i] = *n;
    }
    return std::nullopt;
}

// The pieces of a frame `width` x `height` in parts: an <array> of dictionaries, each a rectangle
// of the sheet (x, y, width, height) and where it goes in the frame (left, top). Null, with the
// reason in `why`, when the array is empty or a piece is bad or reaches outside the frame.
std::optional<std::vector<FramePiece>> readPieces(pugi::xml_node array, int width, int height,
                                                  std::string& why) {
    if (std::strcmp(array.name(), "array") != 0) {
        why = "\"pieces\" is not an array";
        return std::nullopt;
    }
    std::vector<FramePiece> pieces;
    for (pugi::xml_node item = array.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) {
            continue;
        }
        // Counts from 1 for the log. Any bad piece ends the function, so the number of accepted
        // pieces plus one is the position of this one.
        const std::string index = std::to_string(pieces.size() + 1);
        if (std::strcmp(item.name(), "dict") != 0) {
            why = "piece " + index + " is not a dictionary";
            return std::nullopt;
        }
        static constexpr const char* keys[] = {"x", "y", "width", "height", "left", "top"};
        int n[6] = {};
        if (const auto missing = integers(item, keys, n)) {
            why = "piece " + index + " has no integer \"" + std::string(*missing) + "\"";
            return std::nullopt;
        }
        // Compared in 64 bits: the sums of two ints may not fit one.
        if (n[0] < 0 || n[1] < 0 || n[2] <= 0 || n[3] <= 0 || n[4] < 0 || n[5] < 0 ||
            std::int64_t{n[4]} + n[2] > width || std::int64_t{n[5]} + n[3] > height) {
            // Touching the edge is allowed: in a frame 100 wide, left 90 with width 10 passes, and
            // width 11 does not. The place in the sheet is only checked for being non-negative, as
            // the sheet's size is not known here.
            why = "piece " + index + " is not a rectangle inside the frame";
            return std::nullopt;
        }
        pieces.push_back({Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                               static_cast<float>(n[3])),
                          Vec2(static_cast<float>(n[4]), static_cast<float>(n[5]))});
    }
    if (pieces.empty()) {
        why = "\"pieces\" is empty";
        return std::nullopt;
    }
    return pieces;
}

std::optional<AtlasDocument::Frame> readFrame(std::string_view fileName, const std::string& name,
                                              pugi::xml_node value) {
    // The precision of "%.*s" must be an int, and it is needed because a string_view need not end
    // in a null character.
    const int nameLength = static_cast<int>(fileName.size());
    if (std::strcmp(value.name(), "dict") != 0) {
        log("atlas %.*s: frame \"%s\" is not a dictionary, skipped", nameLength, fileName.data(),
            name.c_str());
        return std::nullopt;
    }
    // The presence of "pieces" selects the form. Such a frame needs its own width and height, and
    // any x or y beside them is not read.
    if (const std::optional<pugi::xml_node> array = dictValue(value, "pieces")) {
        static constexpr const char* keys[] = {"width", "height"};
        int size[2] = {};
        if (const auto missing = integers(value, keys, size)) {
            log("atlas %.*s: frame \"%s\" has no integer \"%.*s\", skipped", nameLength, fileName.data(),
                name.c_str(), static_cast<int>(missing->size()), missing->data());
            return std::nullopt;
        }
        // This reason stands when the size test fails and readPieces() is not called; each failure
        // in readPieces() replaces it.
        std::string why = "its size is not positive";
        std::optional<std::vector<FramePiece>> pieces;
        if (size[0] > 0 && size[1] > 0) {
            pieces = readPieces(*array, size[0], size[1], why);
        }
        if (!pieces) {
            log("atlas %.*s: frame \"%s\" in pieces: %s, skipped", nameLength, fileName.data(), name.c_str(),
                why.c_str());
            return std::nullopt;
        }
        // The rectangle carries only the frame's size, from 0, 0. The places in the sheet are in
        // the pieces.
        return AtlasDocument::Frame{name,
                                    Rect(0.f, 0.f, static_cast<float>(size[0]), static_cast<float>(size[1])),
                                    std::move(*pieces)};
    }
    static constexpr const char* keys[] = {"x", "y", "width", "height"};
    int numbers[4] = {};
    if (const auto missing = integers(value, keys, numbers)) {
        log("atlas %.*s: frame \"%s\" has no integer \"%.*s\", skipped", nameLength, fileName.data(),
            name.c_str(), static_cast<int>(missing->size()), missing->data());
        return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0 || numbers[0] < 0 || numbers[1] < 0) {
        log("atlas %.*s: frame \"%s\" has a bad rectangle (%d, %d, %d, %d), skipped", nameLength,
            fileName.data(), name.c_str(), numbers[0], numbers[1], numbers[2], numbers[3]);
        return std::nullopt;
    }
    // The empty piece list marks a plain frame, since readPieces() never succeeds with an empty
    // one.
    return AtlasDocument::Frame{name,
                                Rect(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                                     static_cast<float>(numbers[2]), static_cast<float>(numbers[3])),
                                {}};
}

} // namespace

std::optional<AtlasDocument> AtlasReader::parse(std::string_view xml, std::string_view fileName) {
    const int nameLength = static_cast<int>(fileName.size());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("atlas %.*s: not a property list: %s at offset %td", nameLength, fileName.data(),
            parsed.description(), static_cast<std::ptrdiff_t>(parsed.offset));
        return std::nullopt;
    }
    // In pugixml, child() of a null node is again null, so one test covers a missing plist and a
    // missing dict.
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) {
        log("atlas %.*s: no <plist><dict> at the top", nameLength, fileName.data());
        return std::nullopt;
    }
    std::optional<pugi::xml_node> frames = dictValue(root, "frames");
    if (!frames || std::strcmp(frames->name(), "dict") != 0) {
        log("atlas %.*s: no \"frames\" dictionary", nameLength, fileName.data());
        return std::nullopt;
    }
    AtlasDocument out;
    std::optional<pugi::xml_node> metadata = dictValue(root, "metadata");
    std::optional<pugi::xml_node> texture = metadata && std::strcmp(metadata->name(), "dict") == 0
                                                ? dictValue(*metadata, "texture")
                                                : std::nullopt;
    // Missing metadata, metadata of another kind and a blank texture name all end here.
    if (!texture || std::strcmp(texture->name(), "string") != 0 || trimmed(texture->child_value()).empty()) {
        log("atlas %.*s: no \"metadata/texture\" file name", nameLength, fileName.data());
        return std::nullopt;
    }
    out.textureName = std::string(trimmed(texture->child_value()));

    // Walks the pairs itself because it needs every key, not one. Frames with the same name are
    // all kept.
    for (pugi::xml_node child = frames->first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) {
            continue;
        }
        const std::string name = child.child_value();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        // child stays on the key without a value, so the key after it is still read as a frame of
        // its own.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            log("atlas %.*s: frame \"%s\" has no value, skipped", nameLength, fileName.data(), name.c_str());
            continue;
        }
        // Moving on before the name test makes a nameless frame's value get skipped together with
        // its key.
        child = value;
        if (name.empty()) {
            log("atlas %.*s: a frame without a name, skipped", nameLength, fileName.data());
            continue;
        }
        if (std::optional<AtlasDocument::Frame> frame = readFrame(fileName, name, value)) {
            out.frames.push_back(std::move(*frame));
        }
    }
    // The document is returned even when no frame was usable, so a caller may get an empty frame
    // list.
    return out;
}

} // namespace stage::render
