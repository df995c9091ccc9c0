#pragma once

#include "FuzzSupport.hpp"
#include "PictureFile.hpp"
#include "PictureHeader.hpp"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Arbitrary bytes as a picture given to the level maker: the first byte picks the file's extension
// (0, 4, 8 ...: .jpg; 2, 6, 10 ...: .webp; odd: .png), the rest is the file. Reading it gives a picture
// of at most the pixel cap with one pixel per place, or refuses it with a reason; nothing else escapes.
inline int fuzzPictureFile(const std::uint8_t* data, std::size_t size) {
    using spotdiff::fuzzing::require;
    static const spotdiff::fuzzing::TempFolder folder("picture");
    if (size == 0) {
        return 0;
    }
    static const char* const kNames[] = {"input.jpg", "input.png", "input.webp", "input.png"};
    const std::string name = kNames[data[0] % 4];
    folder.write(name, spotdiff::fuzzing::asText(data + 1, size - 1));
    try {
        const assetgen::Image image = levelmaker::PictureFile::load((folder.path() / name).string());
        require(image.width > 0 && image.height > 0, "a picture read has a size");
        require(static_cast<long long>(image.width) * image.height <= levelmaker::PictureHeader::kMaxPixels,
                "a picture read stays within the pixel cap");
        require(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height,
                "a picture read has one pixel per place");
    } catch (const std::runtime_error& e) {
        require(std::string(e.what()).find("input.") != std::string::npos, "a refusal names the file");
    }
    return 0;
}
