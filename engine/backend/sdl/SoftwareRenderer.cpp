/*
 * Draws frames without a window: SDL's software renderer targets a canvas texture, which is read
 * back into a surface when a picture is wanted. endFrame only marks that copy as out of date;
 * surface() refreshes it on demand, and writePng and pixelAt both go through it. resize replaces
 * the canvas and drops whatever depended on the old one.
 */
#include "engine/backend/sdl/SoftwareRenderer.hpp"

#include "engine/base/Log.hpp"

#include <SDL_image.h>

#include <cstring>

namespace stage::backend::sdl {

// Returns null with the reason in the error string. Target access is what lets the texture be set
// as the render target.
TexturePtr SoftwareRenderer::makeCanvas(SDL_Renderer* renderer, int w, int h, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = stage::format("bad frame size %dx%d", w, h);
        return nullptr;
    }
    // ARGB8888 is the destination SDL's blitters are fastest for.
    TexturePtr canvas(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!canvas) {
        error = stage::format("no %dx%d canvas: %s", w, h, SDL_GetError());
    }
    return canvas;
}

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::create(Size framePixels, std::string& error) {
    const int w = static_cast<int>(framePixels.width);
    const int h = static_cast<int>(framePixels.height);
    // Sizes are cut to whole pixels first, so a width of 0.5 becomes 0 and is refused.
    if (w <= 0 || h <= 0) {
        error = stage::format("bad frame size %dx%d", w, h);
        return nullptr;
    }
    // The renderer needs a surface of its own; everything is drawn into the canvas.
    SurfacePtr base(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!base) {
        error = stage::format("no surface: %s", SDL_GetError());
        return nullptr;
    }
    // The renderer draws on the base surface without owning it, so the surface has to outlive the
    // renderer.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(base.get()));
    if (!renderer) {
        error = stage::format("no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    TexturePtr canvas = makeCanvas(renderer.get(), w, h, error);
    if (!canvas || SDL_SetRenderTarget(renderer.get(), canvas.get()) != 0) {
        // A null canvas already has its reason from makeCanvas; only a failed target switch needs
        // one here.
        if (canvas) {
            error = stage::format("cannot draw into the canvas: %s", SDL_GetError());
        }
        return nullptr;
    }
    return std::unique_ptr<SoftwareRenderer>(
        new SoftwareRenderer(std::move(base), std::move(renderer), std::move(canvas), w, h));
}

SoftwareRenderer::SoftwareRenderer(SurfacePtr base, RendererPtr renderer, TexturePtr canvas, int width,
                                   int height)
    : m_base(std::move(base)), m_renderer(std::move(renderer)), m_canvas(std::move(canvas)), m_width(width),
      m_height(height), m_batcher(m_renderer.get()) {
    // The canvas keeps each frame until the next is drawn into it, and nothing else draws there.
    m_batcher.setIncrementalFrames(true);
}

void SoftwareRenderer::endFrame() {
    m_batcher.endFrame();
    m_shotCurrent = false;
}

// The old canvas and size stay in place until the new canvas is the render target, so a failed
// resize leaves the renderer as it was.
bool SoftwareRenderer::resize(Size framePixels, std::string& error) {
    const int w = static_cast<int>(framePixels.width);
    const int h = static_cast<int>(framePixels.height);
    TexturePtr canvas = makeCanvas(m_renderer.get(), w, h, error);
    if (!canvas) {
        return false;
    }
    if (SDL_SetRenderTarget(m_renderer.get(), canvas.get()) != 0) {
        error = stage::format("cannot draw into the canvas: %s", SDL_GetError());
        SDL_SetRenderTarget(m_renderer.get(), m_canvas.get());
        return false;
    }
    // Frees the old canvas, which by now is no longer the render target.
    m_canvas = std::move(canvas);
    m_width = w;
    m_height = h;
    // The copy has the old size, so surface() must make a new one.
    m_shot.reset();
    m_shotCurrent = false;
    // Incremental frames build on what the canvas already holds, and the new canvas does not hold
    // the last frame.
    m_batcher.forgetLastFrame();
    return true;
}

// The renderer keeps ownership of the result. The next read after another frame overwrites its
// pixels, and a resize frees it. Null means the surface could not be created; the next call tries
// again.
SDL_Surface* SoftwareRenderer::surface() const {
    if (m_shotCurrent) {
        return m_shot.get();
    }
    if (!m_shot) {
        m_shot.reset(SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888));
    }
    if (m_shot) {
        // Read from the renderer's target, which is the canvas between frames. A canvas never drawn
        // reads as SDL made it: black.
        if (SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, m_shot->pixels,
                                 m_shot->pitch) != 0) {
            stage::log("cannot read the software canvas: %s", SDL_GetError());
            SDL_FillRect(m_shot.get(), nullptr, 0);
        }
        // Set after a failed read too, so a run of pixelAt calls logs the failure once per frame
        // and gets zeroed pixels.
        m_shotCurrent = true;
    }
    return m_shot.get();
}

bool SoftwareRenderer::writePng(const std::string& path) const {
    SDL_Surface* shot = surface();
    if (!shot || IMG_SavePNG(shot, path.c_str()) != 0) {
        stage::log("screenshot %s failed: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

Color4B SoftwareRenderer::pixelAt(int x, int y) const {
    const SDL_Surface* shot = surface();
    // Outside the picture, or without one, the answer is transparent black.
    if (!shot || x < 0 || y < 0 || x >= shot->w || y >= shot->h) {
        return {0, 0, 0, 0};
    }
    Uint32 value = 0;
    // Rows are stepped by pitch, which may exceed the width times 4. With a pitch of 40, pixel (3,
    // 2) starts at byte 2 * 40 + 3 * 4 = 92.
    const auto* row =
        static_cast<const std::uint8_t*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Color4B c;
    SDL_GetRGBA(value, shot->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace stage::backend::sdl
