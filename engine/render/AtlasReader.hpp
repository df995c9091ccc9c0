#pragma once

#include "engine/base/Math.hpp"
#include "engine/render/FramePiece.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage::render {

// What an atlas property list describes: the sheet's image file and the named frames on it.
struct AtlasDocument {
    struct Frame {
        std::string name;
        // Texels, top-left origin, y down. For a frame in pieces: origin (0, 0) and the frame's size.
        Rect rect;
        // Empty for a frame that is one rectangle of the sheet; otherwise the parts it is drawn from,
        // each inside the frame (what no piece covers is transparent).
        std::vector<FramePiece> pieces;
    };
    // metadata/texture as written in the file (resolved later through the search paths).
    std::string textureName;
    std::vector<Frame> frames;
};

// Reads the XML property-list atlas format of docs/atlas-format.md. Bad frames (a missing or
// non-integer key, a non-positive size, a piece outside its frame) are logged with their name and
// left out; a document that is
// not XML, or lacks the frames dictionary or the texture name, gives nothing and one log line.
// `fileName` only names the source in log lines.
class AtlasReader {
public:
    static std::optional<AtlasDocument> parse(std::string_view xml, std::string_view fileName);
};

} // namespace stage::render
