#include "engine/backend/sdl/SoftwareRenderer.hpp"

#include "engine/base/Log.hpp"

#include <SDL_image.h>

#include <cstring>

namespace stage::backend::sdl {

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::create(Size framePixels, std::string& error) {
    const int w = static_cast<int>(framePixels.width);
    const int h = static_cast<int>(framePixels.height);
    if (w <= 0 || h <= 0) {
        error = stage::format("bad frame size %dx%d", w, h);
        return nullptr;
    }
    // ARGB8888 is the destination SDL's blitters are fastest for.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = stage::format("no %dx%d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = stage::format("no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SoftwareRenderer>(new SoftwareRenderer(std::move(surface), std::move(renderer)));
}

SoftwareRenderer::SoftwareRenderer(SurfacePtr surface, RendererPtr renderer)
    : m_surface(std::move(surface)), m_renderer(std::move(renderer)), m_batcher(m_renderer.get()) {
    // The surface keeps each frame until the next is drawn into it, and nothing else draws there.
    m_batcher.setIncrementalFrames(true);
}

bool SoftwareRenderer::writePng(const std::string& path) const {
    if (IMG_SavePNG(m_surface.get(), path.c_str()) != 0) {
        stage::log("screenshot %s failed: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

Color4B SoftwareRenderer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return {0, 0, 0, 0};
    }
    Uint32 value = 0;
    const auto* row = static_cast<const std::uint8_t*>(m_surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * m_surface->pitch;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Color4B c;
    SDL_GetRGBA(value, m_surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace stage::backend::sdl
