/*
 * Draws frames through the batcher into a window's SDL renderer and tracks whether a finished one
 * is waiting to be shown. endFrame sets m_frameReady; present and both resets clear it. A
 * screenshot therefore has to be taken between endFrame and present.
 */
#include "engine/backend/sdl/SdlRenderer.hpp"

#include "engine/base/Log.hpp"

#include <SDL_image.h>

namespace stage::backend::sdl {

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, std::string& error) {
    // No vsync: the host paces frames at the director's interval itself.
    RendererPtr renderer(SDL_CreateRenderer(window, -1, 0));
    if (!renderer) {
        error = stage::format("no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(renderer)));
}

// The batcher is built from the raw renderer pointer, so m_renderer must stay declared before
// m_batcher: it is then created first and destroyed last.
SdlRenderer::SdlRenderer(RendererPtr renderer)
    : m_renderer(std::move(renderer)), m_batcher(m_renderer.get()) {
}

void SdlRenderer::endFrame() {
    m_batcher.endFrame();
    m_frameReady = true;
}

void SdlRenderer::present() {
    if (!m_frameReady) {
        return;
    }
    SDL_RenderPresent(m_renderer.get());
    m_frameReady = false;
}

void SdlRenderer::renderTargetsReset() {
    m_batcher.renderTargetsReset();
    m_frameReady = false;
}

void SdlRenderer::deviceReset() {
    m_batcher.deviceReset();
    m_frameReady = false;
}

bool SdlRenderer::writePng(const std::string& path) const {
    if (!m_frameReady) {
        stage::log("screenshot %s: no frame drawn", path.c_str());
        return false;
    }
    const Size size = outputSize();
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.width), static_cast<int>(size.height), 32, SDL_PIXELFORMAT_RGBA32));
    // The order matters: the surface is checked before its pixels are used, and the file is
    // written only after a successful read. Surface and read share one format, so the pixels need
    // no conversion.
    if (!shot ||
        SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) !=
            0 ||
        IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        stage::log("screenshot %s failed: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info{};
    // A failed query or a missing name gives "unknown", as a std::string cannot be built from
    // null.
    if (SDL_GetRendererInfo(m_renderer.get(), &info) != 0 || !info.name) {
        return "unknown";
    }
    return info.name;
}

} // namespace stage::backend::sdl
