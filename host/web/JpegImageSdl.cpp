// The level checker's picture decoder for the web build, which has no libjpeg: SDL_image, behind the
// same gate (file rules, size and header caps) as the native decoder, so a level pack is proven in
// the browser by the same checker, with the same faults, as on the desktop.
#include "JpegImage.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace levelcheck {

bool JpegImage::decodeBytes(const std::string& bytes, JpegImage& out, std::string& why) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(
        source ? IMG_LoadTyped_RW(source, 1, "JPG") : nullptr, &SDL_FreeSurface);
    if (!decoded) {
        why = IMG_GetError();
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB24, 0), &SDL_FreeSurface);
    if (!rgb) {
        why = SDL_GetError();
        return false;
    }
    JpegImage image;
    image.m_width = rgb->w;
    image.m_height = rgb->h;
    image.m_rgb.resize(static_cast<std::size_t>(image.m_width) * image.m_height * 3);
    const auto* pixels = static_cast<const std::uint8_t*>(rgb->pixels);
    for (int y = 0; y < image.m_height; ++y) {
        std::memcpy(&image.m_rgb[static_cast<std::size_t>(y) * image.m_width * 3],
                    pixels + static_cast<std::size_t>(y) * rgb->pitch,
                    static_cast<std::size_t>(image.m_width) * 3);
    }
    out = std::move(image);
    return true;
}

} // namespace levelcheck
