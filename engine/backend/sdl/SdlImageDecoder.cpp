#include "engine/backend/sdl/SdlImageDecoder.hpp"

#include "engine/backend/sdl/SdlHandles.hpp"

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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SurfacePtr loaded(IMG_Load_RW(rw, 1));
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order, which is our layout.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    render::DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4u;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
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

void SdlImageDecoder::install() {
    render::ImageDecoder::setCurrent(std::make_unique<SdlImageDecoder>());
}

} // namespace stage::backend::sdl
