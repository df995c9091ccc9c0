/*
 * Reads the atlas property list into a map of frames, then answers lookups by name from that map
 * or from the disk. Loading walks each dictionary as a flat run of siblings, a key element
 * followed by its value. A lookup tries the frames first and touches the file system only when no
 * frame matches, taking a loose file's size from its PNG header.
 */
#include "ImageCatalog.hpp"

#include <pugixml.hpp>

#include <array>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

namespace {
// Gives -1 when the key is absent or its value is empty, so a missing number differs from a real
// 0.
int integerAfter(const pugi::xml_node& dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == key) {
            return k.next_sibling().text().as_int(-1);
        }
    }
    return -1;
}

// An absent key gives a null node, which tests false and whose children are null too, so callers
// can chain lookups without checking each step.
pugi::xml_node valueAfter(const pugi::xml_node& dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == key) {
            return k.next_sibling();
        }
    }
    return {};
}
} // namespace

// The first 24 bytes are enough: the 8-byte signature, the 4-byte length and 4-byte type of the
// first chunk, then width at offset 16 and height at 20, both big-endian. A file that is missing
// or shorter gives nothing.
std::optional<std::pair<int, int>> ImageCatalog::pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return std::nullopt;
    }
    static constexpr std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (head[i] != signature[i]) {
            return std::nullopt;
        }
    }
    auto be32 = [&](std::size_t at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]);
    };
    return std::make_pair(be32(16), be32(20));
}

ImageCatalog ImageCatalog::load(const fs::path& assetRoot) {
    ImageCatalog catalog;
    catalog.m_root = assetRoot;
    const fs::path plist = assetRoot / "ui" / "all_image.plist";
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        throw std::runtime_error(plist.string() + ": cannot be read as XML");
    }
    const pugi::xml_node top = doc.child("plist").child("dict");
    const pugi::xml_node frames = valueAfter(top, "frames");
    const pugi::xml_node metadata = valueAfter(top, "metadata");
    if (!frames || !metadata) {
        throw std::runtime_error(plist.string() + ": frames or metadata missing");
    }
    catalog.m_atlasTexture = assetRoot / "ui" / valueAfter(metadata, "texture").text().get();
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        const pugi::xml_node dict = k.next_sibling();
        Image image{true,
                    catalog.m_atlasTexture,
                    integerAfter(dict, "x"),
                    integerAfter(dict, "y"),
                    integerAfter(dict, "width"),
                    integerAfter(dict, "height"),
                    {}};
        // A frame without pieces has no such key, so the loop does not run and the list stays
        // empty. A frame with pieces carries no x or y of its own, and those fields hold -1.
        for (pugi::xml_node piece = valueAfter(dict, "pieces").child("dict"); piece;
             piece = piece.next_sibling("dict")) {
            image.pieces.push_back({integerAfter(piece, "x"), integerAfter(piece, "y"),
                                    integerAfter(piece, "width"), integerAfter(piece, "height"),
                                    integerAfter(piece, "left"), integerAfter(piece, "top")});
        }
        catalog.m_frames[k.text().get()] = image;
    }
    return catalog;
}

std::optional<ImageCatalog::Image> ImageCatalog::resolve(const std::string& name) const {
    if (const auto it = m_frames.find(name); it != m_frames.end()) {
        return it->second;
    }
    // An absolute name would replace the asset root when joined to it, and ".." could climb out of
    // it, so neither reaches the disk search.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        return std::nullopt;
    }
    // The first folder holding the file wins, so the order settles which of two files with the
    // same name is used.
    for (const char* folder : {"music", "ad", "level", "pic", "ui", ""}) {
        const fs::path candidate = m_root / folder / name;
        if (fs::is_regular_file(candidate)) {
            Image image;
            image.file = candidate;
            // A file that is not a PNG is still returned, with width and height left at 0.
            if (const auto size = pngSize(candidate)) {
                image.width = size->first;
                image.height = size->second;
            }
            return image;
        }
    }
    return std::nullopt;
}

} // namespace assetgen
