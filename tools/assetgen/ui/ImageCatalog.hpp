#pragma once

#include "AtlasPacker.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// Where the game would find an image by name: a frame of ui/all_image.plist first, else a file in
// the search folders ("music", "ad", "level", "pic", "ui", in that order, then the root itself).
class ImageCatalog {
public:
    struct Image {
        bool isFrame = false;
        std::filesystem::path file; // the atlas texture for a frame
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // A frame kept in pieces: where each lies on the sheet and in the frame (x and y above then
        // mean nothing).
        using Piece = AtlasPiece;
        std::vector<Piece> pieces;
    };

    // Throws std::runtime_error when the atlas description cannot be read.
    static ImageCatalog load(const std::filesystem::path& assetRoot);

    std::optional<Image> resolve(const std::string& name) const;
    const std::filesystem::path& root() const { return m_root; }

    // Width and height from a PNG file's header, or nothing when it is not a PNG.
    static std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);

private:
    std::filesystem::path m_root;
    std::filesystem::path m_atlasTexture;
    std::map<std::string, Image> m_frames;
};

} // namespace assetgen
