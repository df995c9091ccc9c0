#pragma once

#include "engine/backend/sdl/TextureUploader.hpp"
#include "engine/base/Math.hpp"
#include "engine/render/Renderer.hpp"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace stage::backend::sdl {

// The drawing shared by every SDL_Renderer-based backend: maps quads from design points to output
// pixels, batches them into SDL_RenderGeometry calls and keeps the clip stack.
//
// The design area is placed where the director's viewport puts it in the frame, and the frame is
// fitted into the renderer's output (see FrameFit); y is flipped on the way. Consecutive quads of
// the same texture, blend and clip go out in one call. Nothing is drawn outside the design area, and
// quads wholly outside the clip are not sent at all. Opaque textures at full opacity are copied,
// everything else blended.
class QuadBatcher {
public:
    explicit QuadBatcher(SDL_Renderer* renderer) : m_renderer(renderer), m_uploader(renderer) {}

    // Clears the whole output to black and starts a frame of `designSize` points.
    void beginFrame(Size designSize);
    void drawQuad(const render::Quad& quad);
    void pushClip(const Rect& designRect);
    void popClip();
    // Sends what is batched. Drawing is complete in the renderer's target when this returns.
    void endFrame();

    // On (the default), opaque textures are uploaded in the output layout and, at full opacity, copied
    // without blending; off uploads every texture as RGBA and blends every quad, the plain path the
    // copies must match pixel for pixel. Set before the first frame.
    void setOpaqueCopies(bool on) {
        m_opaqueCopies = on;
        m_uploader.setOpaqueInOutputFormat(on);
    }

    // Where a design point lands in output pixels (origin top-left) in the current frame.
    Vec2 designToOutput(Vec2 designPoint) const;
    // SDL_RenderGeometry calls of the last finished frame.
    std::size_t getDrawCallCount() const { return m_lastDrawCalls; }
    std::size_t getUploadCount() const { return m_uploader.getUploadCount(); }
    // The uploader's idle-copy window (TextureUploader::setKeepFrames) and its evictions.
    void setKeepFrames(std::size_t frames) { m_uploader.setKeepFrames(frames); }
    std::size_t getEvictionCount() const { return m_uploader.getEvictionCount(); }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    Size outputSize() const;

private:
    void flush();
    SDL_Rect toOutputRect(const Rect& designRect) const;
    void applyClip();

    SDL_Renderer* m_renderer;
    TextureUploader m_uploader;
    Size m_designSize;
    // The design area in output pixels.
    Rect m_area;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    SDL_BlendMode m_batchBlend = SDL_BLENDMODE_BLEND;
    bool m_opaqueCopies = true;
    std::vector<SDL_Rect> m_clips;
    std::size_t m_drawCalls = 0;
    std::size_t m_lastDrawCalls = 0;
};

} // namespace stage::backend::sdl
