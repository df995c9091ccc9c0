#pragma once

#include "AtlasPacker.hpp"

#include <filesystem>
#include <string>

namespace assetgen {

// Writes the atlas description as the XML property list the engine reads: a `frames` dictionary of
// x/y/width/height per frame name (for a frame in pieces: its width/height and a `pieces` array of
// x/y/width/height/left/top), sorted by name, and `metadata` with the texture's file name and size.
class PlistWriter {
public:
    static std::string render(const AtlasLayout& layout, const std::string& textureName);
    // Throws std::runtime_error when the file cannot be written.
    static void write(const std::filesystem::path& path, const AtlasLayout& layout,
                      const std::string& textureName);
};

} // namespace assetgen
