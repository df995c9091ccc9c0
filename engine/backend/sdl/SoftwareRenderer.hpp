#pragma once

#include "engine/backend/sdl/QuadBatcher.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/render/Renderer.hpp"

#include <memory>
#include <string>

namespace stage::backend::sdl {

// Draws the scene with SDL's software renderer into a canvas the size of the frame: the same
// picture the window shows, with no window and no display. Used by headless runs for screenshots and
// by tests that look at pixels.
//
// The canvas is a render target of one SDL renderer for the renderer's whole life, so a new frame
// size (resize) keeps every texture already uploaded and only scales what it shows anew.
class SoftwareRenderer final : public render::Renderer {
public:
    // Null, with the reason in `error`, for a size SDL cannot make a canvas of.
    static std::unique_ptr<SoftwareRenderer> create(Size framePixels, std::string& error);

    void beginFrame(Size designSize) override { m_batcher.beginFrame(designSize); }
    void drawQuad(const render::Quad& quad) override { m_batcher.drawQuad(quad); }
    void pushClip(const Rect& designRect) override { m_batcher.pushClip(designRect); }
    void popClip() override { m_batcher.popClip(); }
    void endFrame() override;

    // A canvas of `framePixels` for the frames from now on, its pixels black until drawn; the
    // textures stay. False, with the reason in `error` and the old canvas kept, when SDL cannot make it.
    bool resize(Size framePixels, std::string& error);

    // Writes the last frame as PNG; false (logged) when it cannot.
    bool writePng(const std::string& path) const;
    // The pixel at (x, y) of the last frame, origin top-left; transparent black outside it.
    Color4B pixelAt(int x, int y) const;
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The last frame's pixels (ARGB8888), read from the canvas once per frame when first asked for;
    // valid until the next frame is drawn.
    SDL_Surface* surface() const;
    const QuadBatcher& batcher() const { return m_batcher; }
    QuadBatcher& batcher() { return m_batcher; }

private:
    SoftwareRenderer(SurfacePtr base, RendererPtr renderer, TexturePtr canvas, int width, int height);
    static TexturePtr makeCanvas(SDL_Renderer* renderer, int width, int height, std::string& error);

    // Declared in destruction order reversed: the renderer draws into the canvas, the canvas and
    // the batcher's textures belong to the renderer, which is made on the base surface.
    SurfacePtr m_base;
    RendererPtr m_renderer;
    TexturePtr m_canvas;
    int m_width = 0;
    int m_height = 0;
    mutable SurfacePtr m_shot;
    mutable bool m_shotCurrent = false;
    QuadBatcher m_batcher;
};

} // namespace stage::backend::sdl
