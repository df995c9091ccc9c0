#pragma once

#include "engine/backend/sdl/QuadBatcher.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/render/Renderer.hpp"

#include <memory>
#include <string>

namespace stage::backend::sdl {

// Draws the scene with SDL's software renderer into a surface the size of the frame: the same
// picture the window shows, with no window and no display. Used by headless runs for screenshots and
// by tests that look at pixels.
class SoftwareRenderer final : public render::Renderer {
public:
    // Null, with the reason in `error`, for a size SDL cannot make a surface of.
    static std::unique_ptr<SoftwareRenderer> create(Size framePixels, std::string& error);

    void beginFrame(Size designSize) override { m_batcher.beginFrame(designSize); }
    void drawQuad(const render::Quad& quad) override { m_batcher.drawQuad(quad); }
    void pushClip(const Rect& designRect) override { m_batcher.pushClip(designRect); }
    void popClip() override { m_batcher.popClip(); }
    void endFrame() override { m_batcher.endFrame(); }

    // Writes the surface as PNG; false (logged) when it cannot.
    bool writePng(const std::string& path) const;
    // The pixel at (x, y) of the surface, origin top-left; transparent black outside it.
    Color4B pixelAt(int x, int y) const;
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }

    SDL_Surface* surface() const { return m_surface.get(); }
    const QuadBatcher& batcher() const { return m_batcher; }
    QuadBatcher& batcher() { return m_batcher; }

private:
    SoftwareRenderer(SurfacePtr surface, RendererPtr renderer);

    // Declared in destruction order reversed: the renderer draws into the surface, the batcher's
    // textures belong to the renderer.
    SurfacePtr m_surface;
    RendererPtr m_renderer;
    QuadBatcher m_batcher;
};

} // namespace stage::backend::sdl
