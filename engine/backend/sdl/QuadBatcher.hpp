#pragma once

#include "engine/backend/sdl/FrameDamage.hpp"
#include "engine/backend/sdl/ScaledCopies.hpp"
#include "engine/backend/sdl/TextureUploader.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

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
//
// On SDL's software renderer, where every pixel costs, a frame is planned whole before anything is
// drawn (see endFrame), and each visible pixel is drawn once: upright textured quads are drawn as
// 1:1 copies (from ScaledCopies when shown at another size than their texels), what an opaque copy
// covers is neither drawn nor cleared below it, and the transparent middle of a frame is skipped.
// Where the output keeps its pixels (setIncrementalFrames), only the parts that differ from the last
// frame are drawn. The pixels are the same as drawing every quad in order.
class QuadBatcher {
public:
    explicit QuadBatcher(SDL_Renderer* renderer);

    // Starts a frame of `designSize` points on an output cleared to black (on the software renderer,
    // only where nothing opaque is drawn).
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
    // On (the default on the software renderer), frames are planned as the class comment says; off
    // draws every quad in order through SDL_RenderGeometry on a cleared output, the plain path the
    // plan must match pixel for pixel. No effect on other renderers.
    void setPlannedFrames(bool on) {
        m_planned = on && m_software;
        m_damage.forget();
    }
    bool isPlannedFrames() const { return m_planned; }
    // On, a planned frame draws only the parts of the output where it differs from the last frame
    // drawn (see FrameDamage), so the output must keep its pixels between frames and nothing else
    // may draw into it: true of a surface, not of a window's back buffer. Off (the default) draws
    // every planned frame whole.
    void setIncrementalFrames(bool on) {
        m_incremental = on;
        m_damage.forget();
    }
    // The next frame is drawn whole, whatever the last one was.
    void forgetLastFrame() { m_damage.forget(); }
    // The renderer's render targets lost their texels (SDL_RENDER_TARGETS_RESET): what was put
    // together or scaled on it is made again at its next draw, and the next frame is drawn whole.
    void renderTargetsReset();
    // The renderer lost every texture (SDL_RENDER_DEVICE_RESET): every texture is uploaded again at
    // its next draw (decoded again from its file where its texels were given up), the scaled copies
    // made again, and the next frame is drawn whole.
    void deviceReset();
    // Parts noted for scaled copies, and the copies made and held (software renderer).
    std::size_t getScaledCopyCount() const { return m_copies.size(); }
    std::size_t getScaledCopyTextureCount() const { return m_copies.textureCount(); }

    // Where a design point lands in output pixels (origin top-left) in the current frame.
    Vec2 designToOutput(Vec2 designPoint) const;
    // SDL_RenderGeometry calls (and, in a planned frame, copies and fills) of the last finished frame.
    std::size_t getDrawCallCount() const { return m_lastDrawCalls; }
    std::size_t getUploadCount() const { return m_uploader.getUploadCount(); }
    // The uploader's idle-copy window (TextureUploader::setKeepFrames) and its evictions.
    void setKeepFrames(std::size_t frames) { m_uploader.setKeepFrames(frames); }
    std::size_t getEvictionCount() const { return m_uploader.getEvictionCount(); }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    Size outputSize() const;

private:
    // A quad of a planned frame, in output pixels.
    struct Planned {
        render::Quad quad;
        // Keeps the quad's texture until the frame is drawn, should its last owner let go first.
        RefPtr<render::Texture> hold;
        SDL_Vertex vertices[4];
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect clip{0, 0, 0, 0};
        // Drawn as a 1:1 copy of `copyTexture`'s `source` at `dest`; else through the geometry path.
        bool direct = false;
        // The quad's texture is put together from pieces of a sheet, and `texture` is the sheet's
        // copy until plan() knows how it is drawn: a 1:1 copy is drawn piece by piece from the sheet
        // (`fromSheet`, `source` in the whole picture's texels), a scaled one from its scaled copy
        // once that is made, anything else from the texture put together.
        bool pieced = false;
        bool fromSheet = false;
        SDL_Texture* copyTexture = nullptr;
        SDL_Rect source{0, 0, 0, 0};
        SDL_Rect dest{0, 0, 0, 0};
        // The transparent middle, in output pixels; w == 0 when none.
        SDL_Rect hole{0, 0, 0, 0};
        // The pixels the quad can touch, inside its clip; w == 0 when none.
        SDL_Rect footprint{0, 0, 0, 0};
        // Its texture could not be uploaded: nothing is drawn.
        bool failed = false;
    };
    SDL_BlendMode blendOf(const render::Quad& quad) const;
    // Plans every quad: the textures first shown in this frame decoded on several threads (beside
    // the new copies of textures already uploaded) and uploaded, and the new copies made.
    void prepareFrame();
    void plan(Planned& p);
    // A planned quad of a picture in pieces drawn from the picture put together after all.
    void wholePicture(Planned& p);
    void drawPlanned();
    void drawSteps(const std::vector<SDL_Rect>* damage);
    void sendGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices);
    // Copies `piece` (output pixels) of planned direct quad `p` 1:1.
    void copyPiece(const Planned& p, const SDL_Rect& piece);
    void flush();
    SDL_Rect toOutputRect(const Rect& designRect) const;
    void applyClip();

    SDL_Renderer* m_renderer;
    // Before the copies, which use them.
    FrameWorkers m_workers;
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
    bool m_software = false;
    bool m_planned = false;
    ScaledCopies m_copies;
    std::vector<Planned> m_plan;
    // What drawPlanned works with, kept so that a steady screen plans without allocating.
    struct Step {
        const Planned* quad;
        SDL_Rect piece;
    };
    std::vector<Step> m_steps;
    std::vector<SDL_Rect> m_covered;
    std::vector<SDL_Rect> m_pieces;
    std::vector<const render::Texture*> m_pending;
    bool m_incremental = false;
    FrameDamage m_damage;
    std::vector<SDL_Rect> m_damageRects;
    Size m_output;
    std::size_t m_drawCalls = 0;
    std::size_t m_lastDrawCalls = 0;
};

} // namespace stage::backend::sdl
