#include "engine/backend/sdl/SdlImageDecoder.hpp"

#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/render/ImageHeader.hpp"

#include <SDL_image.h>

#include <cstring>

namespace stage::backend::sdl {

SdlImageDecoder::SdlImageDecoder() {
    // Loading the codecs up front keeps the first decode from paying for it; IMG_Init is counted and
    // harmless to repeat.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::optional<render::DecodedImage> SdlImageDecoder::decode(std::span<const std::uint8_t> bytes,
                                                            std::string& error) const {
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    const std::optional<render::ImageHeader> header = render::ImageHeader::check(bytes, error);
    if (!header) {
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Decoded by the loader of the format its header was checked as: SDL_image's own guess could hand
    // the bytes to a loader that reads them as something else entirely.
    SurfacePtr loaded(header->format == render::ImageHeader::Format::Png ? IMG_LoadPNG_RW(rw)
                                                                         : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    render::DecodedImage image;
    image.width = loaded->w;
    image.height = loaded->h;
    const int pitch = loaded->w * 4;
    image.pixels.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(loaded->h));
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order, which is our layout.
    // Direct formats convert straight into the image; palettes need SDL's surface conversion first.
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
        if (SDL_MUSTLOCK(loaded.get())) {
            SDL_LockSurface(loaded.get());
        }
        const int rc = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                         loaded->pitch, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), pitch);
        if (SDL_MUSTLOCK(loaded.get())) {
            SDL_UnlockSurface(loaded.get());
        }
        if (rc == 0) {
            return image;
        }
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pitch);
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_LockSurface(rgba.get());
    }
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_UnlockSurface(rgba.get());
    }
    return image;
}

void SdlImageDecoder::endThread() const {
    SDL_TLSCleanup();
}

void SdlImageDecoder::install() {
    render::ImageDecoder::setCurrent(std::make_unique<SdlImageDecoder>());
}

} // namespace stage::backend::sdl
