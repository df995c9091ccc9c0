/*
 * Turns a packed atlas layout into property list text and saves it. The text is built in memory by
 * one method and written to disk by the other, so it can be had without touching a file. Frames go
 * out in name order, each either as a single rectangle or as a list of pieces, and the sheet's own
 * name and size follow.
 */
#include "PlistWriter.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {
// Quotes are left alone because the escaped text is only placed between tags, never inside an
// attribute. For example, "a&b" becomes "a&amp;b".
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The key is written unescaped, so it must be a plain literal with no markup characters.
void integer(std::ostringstream& out, const char* key, int value, const char* indent) {
    out << indent << "<key>" << key << "</key><integer>" << value << "</integer>\n";
}
} // namespace

std::string PlistWriter::render(const AtlasLayout& layout, const std::string& textureName) {
    // Sorting pointers leaves the caller's layout untouched and copies no frames. The output order
    // then follows the names rather than the order in which frames sit in the layout.
    std::vector<const AtlasFrame*> frames;
    for (const auto& f : layout.frames) {
        frames.push_back(&f);
    }
    std::sort(frames.begin(), frames.end(),
              [](const AtlasFrame* a, const AtlasFrame* b) { return a->name < b->name; });

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    out << "  <key>frames</key>\n  <dict>\n";
    for (const AtlasFrame* f : frames) {
        out << "    <key>" << escapeXml(f->name) << "</key>\n    <dict>\n";
        // A frame in pieces has no single place on the sheet, so only its full size is written
        // here. Each piece gives its place on the sheet as x and y, and its place inside the frame
        // as left and top.
        if (!f->pieces.empty()) {
            integer(out, "width", f->width, "      ");
            integer(out, "height", f->height, "      ");
            out << "      <key>pieces</key>\n      <array>\n";
            for (const AtlasPiece& p : f->pieces) {
                out << "        <dict>\n";
                integer(out, "x", p.x, "          ");
                integer(out, "y", p.y, "          ");
                integer(out, "width", p.width, "          ");
                integer(out, "height", p.height, "          ");
                integer(out, "left", p.left, "          ");
                integer(out, "top", p.top, "          ");
                out << "        </dict>\n";
            }
            out << "      </array>\n    </dict>\n";
            continue;
        }
        integer(out, "x", f->x, "      ");
        integer(out, "y", f->y, "      ");
        integer(out, "width", f->width, "      ");
        integer(out, "height", f->height, "      ");
        out << "    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    out << "    <key>texture</key><string>" << escapeXml(textureName) << "</string>\n";
    integer(out, "width", layout.width, "    ");
    integer(out, "height", layout.height, "    ");
    out << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

void PlistWriter::write(const std::filesystem::path& path, const AtlasLayout& layout,
                        const std::string& textureName) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as written on every platform, so the same layout gives the same
    // bytes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << render(layout, textureName);
    // A failed open also leaves the stream in a failed state, so this one test covers it as well.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace assetgen
