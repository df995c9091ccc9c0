#pragma once

#include "engine/render/ImageDecoder.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace stage::backend::codec {

// Decodes a PNG whose header gave `width` x `height` into straight 8-bit RGBA, with libpng.
//
// 8-bit RGB and RGBA files without colour-space chunks (every picture the asset tools write) are read
// row by row straight into the output, with zlib's Adler-32 check of the inflated data skipped (a
// third of the inflate time on a large atlas; every chunk's CRC is still checked, so a damaged file
// is still refused). Every other PNG goes through libpng's simplified API, whose defaults are
// SDL_image's. Either way the pixels equal SDL_image's. Null, with libpng's reason, for a file it
// refuses, a 16-bit one included. Safe to call from several threads at once.
std::optional<render::DecodedImage> readPng(std::span<const std::uint8_t> bytes, int width, int height,
                                            std::string& error);

} // namespace stage::backend::codec
