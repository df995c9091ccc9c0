#pragma once

#include "ExifOrientation.hpp"
#include "FuzzSupport.hpp"
#include "JpegWriter.hpp"
#include "PhotoReader.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

// Arbitrary bytes as the payload of a JPEG's APP1 block, where cameras keep their EXIF data (it starts
// "Exif\0\0", then a TIFF header and its first directory), and the same bytes as a bare TIFF block.
// The orientation read is 1-8 either way; turning a picture by it moves every pixel exactly once, the
// sides swapped for 5-8; and a sound JPEG carrying the block reads as its own pixels turned by that
// orientation, whatever else the block holds.
inline int fuzzExif(const std::uint8_t* data, std::size_t size) {
    using levelmaker::ExifOrientation;
    using spotdiff::fuzzing::require;
    const int orientation = ExifOrientation::read(data, size);
    require(orientation >= 1 && orientation <= 8, "an orientation read is 1-8");
    // The same bytes as a bare TIFF block, as PNG and WebP chunks hold it.
    const int bare = ExifOrientation::readTiff(data, size);
    require(bare >= 1 && bare <= 8, "an orientation read from a bare block is 1-8");
    require(orientation == 1 || bare == orientation, "a block with its APP1 header reads alike bare");

    assetgen::Image numbered{3, 2, std::vector<std::uint32_t>(6)};
    std::iota(numbered.pixels.begin(), numbered.pixels.end(), 0u);
    assetgen::Image turned = ExifOrientation::apply(numbered, orientation);
    const bool sideways = orientation >= 5;
    require(turned.width == (sideways ? 2 : 3) && turned.height == (sideways ? 3 : 2),
            "turning by 5-8 swaps the sides, by 1-4 keeps them");
    std::sort(turned.pixels.begin(), turned.pixels.end());
    require(turned.pixels == numbered.pixels, "turning moves every pixel exactly once");

    // A marker segment holds at most 65,533 bytes of payload.
    if (size > 0xFFFF - 2) {
        return 0;
    }
    static const spotdiff::fuzzing::TempFolder folder("exif");
    static const std::vector<unsigned char> plain = [] {
        assetgen::Image picture{5, 3, std::vector<std::uint32_t>(15)};
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            picture.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 17) << 16 |
                                static_cast<std::uint32_t>(255 - i * 17) << 8 | 0x40u;
        }
        return assetgen::JpegWriter(95).encode(picture);
    }();
    static const assetgen::Image plainPixels = [] {
        folder.write("plain.jpg", spotdiff::fuzzing::asText(plain.data(), plain.size()));
        return levelmaker::PhotoReader::jpeg((folder.path() / "plain.jpg").string());
    }();
    // The block goes right after the start-of-image marker, where cameras put it.
    std::string file(reinterpret_cast<const char*>(plain.data()), 2);
    const std::size_t length = size + 2;
    file += {'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    file.append(spotdiff::fuzzing::asText(data, size));
    file.append(reinterpret_cast<const char*>(plain.data()) + 2, plain.size() - 2);
    folder.write("photo.jpg", file);
    const assetgen::Image read = levelmaker::PhotoReader::jpeg((folder.path() / "photo.jpg").string());
    const assetgen::Image expected = ExifOrientation::apply(plainPixels, orientation);
    require(read.width == expected.width && read.height == expected.height && read.pixels == expected.pixels,
            "a JPEG reads as its pixels turned by the orientation its EXIF block gives");
    return 0;
}
