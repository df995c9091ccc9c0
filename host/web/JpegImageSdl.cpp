// The level checker's picture reader for the web build, which has no libjpeg: the same contract as
// tools/levelcheck/JpegImage.cpp, decoding through SDL_image, so a level pack is proven in the
// browser by the same checker as on the desktop.
#include "JpegImage.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace levelcheck {

JpegImage JpegImage::load(const std::string& path) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(IMG_Load(path.c_str()),
                                                                     &SDL_FreeSurface);
    if (!decoded) {
        throw std::runtime_error(path + " is not a readable JPEG: " + IMG_GetError());
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB24, 0), &SDL_FreeSurface);
    if (!rgb) {
        throw std::runtime_error(path + " is not a readable JPEG: " + SDL_GetError());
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
    return image;
}

} // namespace levelcheck
