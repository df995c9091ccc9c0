#pragma once

#include "engine/base/Math.hpp"

namespace stage::render {

class Texture;

// One textured (or solid) quad, as the scene hands it to a renderer.
struct Quad {
    // Null draws a solid quad in `color`. Backends may keep their copy of a texture in its renderer
    // cache slot (Texture::rendererData / setRendererData, keyed by the backend object).
    const Texture* texture = nullptr;
    // Source rectangle in texels, origin at the texture's top-left corner.
    Rect source;
    // Maps the quad's local space, (0, 0) to (size.width, size.height) with y up, to design points.
    Affine transform;
    Size size;
    // Tint (r, g, b) and opacity (a), multiplied with the texture's straight-alpha texels; for a solid
    // quad, the colour itself.
    Color4B color;
};

// Where the scene draws. Backends: SDL_Renderer for the window, a software surface for
// screenshots, and a null renderer that only records for tests.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame whose coordinate space is `designSize` design points, origin bottom-left.
    virtual void beginFrame(Size designSize) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    // Restricts drawing to the intersection of `designRect` with the current clip; nests.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

} // namespace stage::render
