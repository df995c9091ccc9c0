#pragma once

#include "FuzzSupport.hpp"
#include "engine/backend/codec/DirectImageDecoder.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/render/ImageHeader.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Decodes arbitrary bytes as a picture file, with SDL_image and with the direct JPEG and PNG decoder
// (no fallback). Nothing may escape either decoder; a picture decodes at the size its header claims,
// within the limits, with one RGBA pixel per texel; anything else is refused with a reason.
inline void fuzzImageWith(const stage::render::ImageDecoder& decoder, std::span<const std::uint8_t> bytes) {
    using spotdiff::fuzzing::require;
    using stage::render::ImageHeader;
    std::string error;
    const auto image = decoder.decode(bytes, error);
    if (!image) {
        require(!error.empty(), "a refused picture gives a reason");
        return;
    }
    const auto header = ImageHeader::read(bytes);
    require(header.has_value(), "a decoded picture has a readable header");
    require(image->width == header->width && image->height == header->height,
            "a picture decodes at the size its header claims");
    require(image->width <= ImageHeader::kMaxSide && image->height <= ImageHeader::kMaxSide &&
                std::int64_t{image->width} * image->height <= ImageHeader::kMaxPixels,
            "a decoded picture is within the limits");
    require(image->pixels.size() == std::size_t{4} * static_cast<std::size_t>(image->width) *
                                        static_cast<std::size_t>(image->height),
            "four bytes per pixel");
}

inline int fuzzImage(const std::uint8_t* data, std::size_t size) {
    static const stage::backend::sdl::SdlImageDecoder sdl;
    static const stage::backend::codec::DirectImageDecoder direct;
    const std::span<const std::uint8_t> bytes(data, size);
    fuzzImageWith(sdl, bytes);
    fuzzImageWith(direct, bytes);
    return 0;
}
