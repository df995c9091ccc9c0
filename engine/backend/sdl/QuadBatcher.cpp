#include "engine/backend/sdl/QuadBatcher.hpp"

#include "engine/backend/sdl/FrameFit.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <cmath>

namespace stage::backend::sdl {
namespace {

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_IntersectRect(&a, &b, &r) == SDL_FALSE) {
        return {a.x, a.y, 0, 0};
    }
    return r;
}

// A coordinate a float rounding error away from a whole pixel, put on it: SDL truncates the edges of
// the rectangles it copies, so 2399.9999 would leave the last row of a 2400-pixel frame unpainted.
float onPixel(float v) {
    const float whole = std::round(v);
    return std::abs(v - whole) < 1e-3f ? whole : v;
}

} // namespace

Size QuadBatcher::outputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void QuadBatcher::beginFrame(Size designSize) {
    const scene::Director& director = scene::Director::getInstance();
    const FrameFit fit(director.getFrameSize(), outputSize());
    const Rect viewport = director.getViewport();
    const Vec2 origin = fit.frameToOutput(viewport.origin);
    m_designSize = designSize;
    m_area = {origin.x, origin.y, viewport.size.width * fit.scale(), viewport.size.height * fit.scale()};
    m_scaleX = designSize.width > 0 ? m_area.size.width / designSize.width : 1.f;
    m_scaleY = designSize.height > 0 ? m_area.size.height / designSize.height : 1.f;

    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_batchBlend = SDL_BLENDMODE_BLEND;
    m_drawCalls = 0;
    m_clips.assign(1, toOutputRect({0.f, 0.f, designSize.width, designSize.height}));

    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // Solid quads blend through the draw blend mode, textured ones through their texture's.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    applyClip();
}

Vec2 QuadBatcher::designToOutput(Vec2 p) const {
    return {m_area.origin.x + p.x * m_scaleX, m_area.origin.y + (m_designSize.height - p.y) * m_scaleY};
}

SDL_Rect QuadBatcher::toOutputRect(const Rect& r) const {
    // Edges are rounded, not the size, so adjacent clips share their border pixel exactly.
    const Vec2 topLeft = designToOutput({r.minX(), r.maxY()});
    const Vec2 bottomRight = designToOutput({r.maxX(), r.minY()});
    const int x0 = static_cast<int>(std::lround(std::min(topLeft.x, bottomRight.x)));
    const int x1 = static_cast<int>(std::lround(std::max(topLeft.x, bottomRight.x)));
    const int y0 = static_cast<int>(std::lround(std::min(topLeft.y, bottomRight.y)));
    const int y1 = static_cast<int>(std::lround(std::max(topLeft.y, bottomRight.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

void QuadBatcher::applyClip() {
    const SDL_Rect& clip = m_clips.back();
    SDL_RenderSetClipRect(m_renderer, &clip);
}

void QuadBatcher::pushClip(const Rect& designRect) {
    flush();
    m_clips.push_back(intersect(m_clips.back(), toOutputRect(designRect)));
    applyClip();
}

void QuadBatcher::popClip() {
    // The frame's own clip (the design area) is never popped.
    if (m_clips.size() <= 1) {
        return;
    }
    flush();
    m_clips.pop_back();
    applyClip();
}

void QuadBatcher::drawQuad(const render::Quad& quad) {
    if (m_clips.empty() || m_clips.back().w <= 0 || m_clips.back().h <= 0 || quad.color.a == 0) {
        return;
    }
    const float w = quad.size.width;
    const float h = quad.size.height;
    // Top-left first, clockwise as the quad appears on screen when it is not rotated.
    const Vec2 corners[4] = {{0.f, h}, {w, h}, {w, 0.f}, {0.f, 0.f}};
    Vec2 out[4];
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    for (int i = 0; i < 4; ++i) {
        out[i] = designToOutput(quad.transform.apply(corners[i]));
        out[i] = {onPixel(out[i].x), onPixel(out[i].y)};
        minX = i == 0 ? out[i].x : std::min(minX, out[i].x);
        maxX = i == 0 ? out[i].x : std::max(maxX, out[i].x);
        minY = i == 0 ? out[i].y : std::min(minY, out[i].y);
        maxY = i == 0 ? out[i].y : std::max(maxY, out[i].y);
    }
    // A quad wholly outside the clip (off the window, or scrolled out of a page) would draw nothing.
    const SDL_Rect& clip = m_clips.back();
    if (maxX <= static_cast<float>(clip.x) || minX >= static_cast<float>(clip.x + clip.w) ||
        maxY <= static_cast<float>(clip.y) || minY >= static_cast<float>(clip.y + clip.h)) {
        return;
    }

    SDL_Texture* texture = nullptr;
    // Texture coordinates of the source's left, right, top and bottom edges.
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    if (quad.texture) {
        texture = m_uploader.textureFor(*quad.texture);
        if (!texture) {
            return;
        }
        const auto tw = static_cast<float>(quad.texture->width());
        const auto th = static_cast<float>(quad.texture->height());
        left = quad.source.minX() / tw;
        right = quad.source.maxX() / tw;
        // Texel rows grow downwards: the source's top row is its smallest y.
        top = quad.source.minY() / th;
        bottom = quad.source.maxY() / th;
    }
    // An opaque texture at full opacity covers what is below: a copy gives the same pixels as a blend.
    const SDL_BlendMode blend =
        m_opaqueCopies && quad.texture && quad.texture->isOpaque() && quad.color.a == 255
            ? SDL_BLENDMODE_NONE
            : SDL_BLENDMODE_BLEND;
    if (texture != m_batchTexture || blend != m_batchBlend) {
        flush();
        m_batchTexture = texture;
        m_batchBlend = blend;
    }

    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    const SDL_FPoint uv[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < 4; ++i) {
        m_vertices.push_back(SDL_Vertex{{out[i].x, out[i].y}, color, uv[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        m_indices.push_back(base + i);
    }
}

void QuadBatcher::flush() {
    if (m_indices.empty()) {
        return;
    }
    if (m_batchTexture) {
        // SDL takes the texture's blend mode when the call is queued, so the next batch may change it.
        SDL_SetTextureBlendMode(m_batchTexture, m_batchBlend);
    }
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void QuadBatcher::endFrame() {
    flush();
    m_batchTexture = nullptr;
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    m_lastDrawCalls = m_drawCalls;
    m_uploader.endFrame();
}

} // namespace stage::backend::sdl
