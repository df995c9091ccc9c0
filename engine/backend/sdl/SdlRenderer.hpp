#pragma once

#include "engine/backend/sdl/QuadBatcher.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/render/Renderer.hpp"

#include <memory>
#include <string>

namespace stage::backend::sdl {

// Draws the scene into a window through SDL_Renderer (whichever SDL picks: GPU, or its software
// fallback). A frame is drawn by beginFrame..endFrame and shown by present(), so a screenshot can be
// taken of a finished frame before it is shown.
class SdlRenderer final : public render::Renderer {
public:
    // Null, with the reason in `error`, when SDL has no renderer for the window.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, std::string& error);

    void beginFrame(Size designSize) override { m_batcher.beginFrame(designSize); }
    void drawQuad(const render::Quad& quad) override { m_batcher.drawQuad(quad); }
    void pushClip(const Rect& designRect) override { m_batcher.pushClip(designRect); }
    void popClip() override { m_batcher.popClip(); }
    void endFrame() override;

    // Shows the frame drawn since the last present; does nothing when none was drawn (a stopped
    // director draws nothing, and the buffer of an unshown frame holds no picture).
    void present();
    // Writes the frame drawn since the last present as PNG; false (logged) when none was drawn or
    // the pixels cannot be read or written.
    bool writePng(const std::string& path) const;

    // The renderer lost what its render targets held, or every texture
    // (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET): they are made again at their next draw
    // (see QuadBatcher), and the frame in the back buffer is no longer one to show.
    void renderTargetsReset();
    void deviceReset();

    // The drawable size in pixels.
    Size outputSize() const { return m_batcher.outputSize(); }
    // SDL's name for the renderer in use ("opengl", "software", ...).
    std::string name() const;
    const QuadBatcher& batcher() const { return m_batcher; }

private:
    explicit SdlRenderer(RendererPtr renderer);

    RendererPtr m_renderer;
    QuadBatcher m_batcher;
    bool m_frameReady = false;
};

} // namespace stage::backend::sdl
