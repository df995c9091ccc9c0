#include "engine/backend/sdl/QuadBatcher.hpp"

#include "engine/backend/sdl/FrameFit.hpp"
#include "engine/backend/sdl/RectPieces.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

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

QuadBatcher::QuadBatcher(SDL_Renderer* renderer)
    : m_renderer(renderer), m_uploader(renderer), m_copies(renderer, m_workers) {
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_planned = m_software;
    // There a streaming texture is a plain surface, whose texels the scaled copies read in place.
    m_uploader.setLockable(m_software);
}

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
    m_plan.clear();
    if (m_planned) {
        // Cleared in drawPlanned, where nothing opaque is drawn.
        return;
    }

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
    if (!m_planned) {
        applyClip();
    }
}

void QuadBatcher::popClip() {
    // The frame's own clip (the design area) is never popped.
    if (m_clips.size() <= 1) {
        return;
    }
    flush();
    m_clips.pop_back();
    if (!m_planned) {
        applyClip();
    }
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
    // A planned frame decodes the textures it shows first on several threads at once (drawPlanned),
    // and only then uploads them.
    const bool later = m_planned && quad.texture && quad.texture->isDecodePending();
    // A planned frame draws a picture in pieces shown at its own size straight from its sheet, so
    // the picture is put together only for the draws that scale or turn it (see plan).
    const bool pieced = m_planned && quad.texture && quad.texture->fromPieces();
    if (quad.texture) {
        texture = later    ? nullptr
                  : pieced ? m_uploader.textureFor(*quad.texture->fromPieces())
                           : m_uploader.textureFor(*quad.texture);
        if (!texture && !later) {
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
    const SDL_BlendMode blend = later ? SDL_BLENDMODE_BLEND : blendOf(quad);
    const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
    const SDL_FPoint uv[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    if (m_planned) {
        Planned& p = m_plan.emplace_back();
        p.quad = quad;
        // Textures never change; holding one is the only thing done to it that is not const.
        p.hold = const_cast<render::Texture*>(quad.texture);
        p.texture = texture;
        p.pieced = pieced;
        p.blend = blend;
        p.clip = clip;
        for (int i = 0; i < 4; ++i) {
            p.vertices[i] = SDL_Vertex{{out[i].x, out[i].y}, color, uv[i]};
        }
        return;
    }
    if (texture != m_batchTexture || blend != m_batchBlend) {
        flush();
        m_batchTexture = texture;
        m_batchBlend = blend;
    }
    const int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < 4; ++i) {
        m_vertices.push_back(SDL_Vertex{{out[i].x, out[i].y}, color, uv[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        m_indices.push_back(base + i);
    }
}

SDL_BlendMode QuadBatcher::blendOf(const render::Quad& quad) const {
    // An opaque texture at full opacity covers what is below: a copy gives the same pixels as a blend.
    return m_opaqueCopies && quad.texture && quad.texture->isOpaque() && quad.color.a == 255
               ? SDL_BLENDMODE_NONE
               : SDL_BLENDMODE_BLEND;
}

void QuadBatcher::prepareFrame() {
    std::vector<const render::Texture*>& pending = m_pending;
    pending.clear();
    for (const Planned& p : m_plan) {
        if (!p.texture && p.quad.texture && p.quad.texture->isDecodePending() &&
            std::find(pending.begin(), pending.end(), p.quad.texture) == pending.end()) {
            pending.push_back(p.quad.texture);
        }
    }
    // The quads whose textures are uploaded are planned first, so that their new copies are made
    // while the textures shown for the first time decode beside them.
    for (Planned& p : m_plan) {
        plan(p);
    }
    if (!pending.empty()) {
        const std::size_t copies = m_copies.prepareWanted();
        // The decodes first (each one picture, not split), then the copies, whose large ones come
        // in bands that fill the threads in around them.
        // The copies' textures are made on this thread while the helpers start on the decodes.
        m_workers.run(
            copies + pending.size(),
            [&](std::size_t i) {
                if (i < pending.size()) {
                    pending[i]->hasPixels();
                } else {
                    m_copies.runJob(i - pending.size());
                }
            },
            [&] { m_copies.lockWanted(); });
        m_copies.finishWanted();
        for (Planned& p : m_plan) {
            if (!p.texture && p.quad.texture) {
                p.texture = m_uploader.textureFor(*p.quad.texture);
                p.blend = blendOf(p.quad);
                p.failed = !p.texture;
            }
        }
        for (Planned& p : m_plan) {
            plan(p);
        }
    }
    // The copies first wanted in this frame are made at once, so it is drawn with them already.
    if (m_copies.makeWanted()) {
        for (Planned& p : m_plan) {
            plan(p);
        }
    }
}

void QuadBatcher::wholePicture(Planned& p) {
    p.pieced = false;
    p.texture = m_uploader.textureFor(*p.quad.texture);
    p.failed = !p.texture;
}

void QuadBatcher::plan(Planned& p) {
    p.direct = false;
    p.fromSheet = false;
    p.copyTexture = nullptr;
    p.source = p.dest = p.hole = {0, 0, 0, 0};
    const SDL_Vertex* v = p.vertices;
    // Upright and unmirrored, as SDL's software renderer recognises a rectangle: then the geometry
    // path is one SDL_RenderCopy, whose rectangles are worked out here the same way.
    const bool upright = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                         v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
                         v[0].position.x < v[1].position.x && v[0].position.y < v[3].position.y;
    if (!p.texture || !upright) {
        if (p.pieced && p.texture) {
            // Turned: drawn through the geometry path from the picture put together.
            wholePicture(p);
        }
        return;
    }
    int texW = 0;
    int texH = 0;
    if (p.pieced) {
        // The picture put together has the texture's own size.
        texW = p.quad.texture->width();
        texH = p.quad.texture->height();
    } else {
        SDL_QueryTexture(p.texture, nullptr, nullptr, &texW, &texH);
    }
    SDL_Rect source;
    source.x = static_cast<int>(v[0].tex_coord.x * static_cast<float>(texW));
    source.y = static_cast<int>(v[0].tex_coord.y * static_cast<float>(texH));
    source.w = static_cast<int>(v[2].tex_coord.x * static_cast<float>(texW) - static_cast<float>(source.x));
    source.h = static_cast<int>(v[2].tex_coord.y * static_cast<float>(texH) - static_cast<float>(source.y));
    const SDL_Rect dest{static_cast<int>(v[0].position.x), static_cast<int>(v[0].position.y),
                        static_cast<int>(v[2].position.x - v[0].position.x),
                        static_cast<int>(v[2].position.y - v[0].position.y)};
    if (source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 || source.x + source.w > texW ||
        source.y + source.h > texH || dest.w <= 0 || dest.h <= 0) {
        if (p.pieced) {
            wholePicture(p);
        }
        return;
    }
    const bool opaque = p.quad.texture->isOpaque();
    // A hole is only worth looking for in a part large enough to have a frame's inside.
    const bool findHole = !opaque && dest.w >= 64 && dest.h >= 64;
    const std::uint64_t serial = p.quad.texture->serial();
    if (source.w == dest.w && source.h == dest.h) {
        p.direct = true;
        p.copyTexture = p.texture;
        p.source = source;
        if (p.pieced) {
            // Only its pieces are drawn, so its transparent rest needs no hole to be skipped.
            p.fromSheet = true;
        } else if (findHole) {
            if (const ScaledCopies::Copy* copy =
                    m_copies.copyOf(serial, p.texture, source, dest.w, dest.h, true)) {
                p.hole = copy->hole;
            }
        }
        p.dest = dest;
    } else {
        // SDL stretches a part that is wholly inside the clip, or that reaches past the output (which
        // it scales whole before clipping), exactly as the copy is made; one cut by an inner clip it
        // scales from the clipped part, so that one keeps SDL's own stretch.
        SDL_Rect inClip;
        const Size out = m_output;
        const bool wholeInClip = SDL_IntersectRect(&dest, &p.clip, &inClip) == SDL_TRUE &&
                                 SDL_RectEquals(&inClip, &dest) == SDL_TRUE;
        const bool pastOutput = dest.x < 0 || dest.y < 0 || dest.x + dest.w > static_cast<int>(out.width) ||
                                dest.y + dest.h > static_cast<int>(out.height);
        // A picture in pieces is put together only until its copy at this size is made: the copy is
        // all the frames after need, and the picture put together, drawn no more, goes with the
        // uploader's idle copies.
        if (p.pieced && (!(wholeInClip || pastOutput) || !m_copies.isMade(serial, source, dest.w, dest.h))) {
            wholePicture(p);
        }
        if (!p.texture || (!wholeInClip && !pastOutput)) {
            return;
        }
        // Only the part inside the clip shows: a still sprite reaching past it is copied for that
        // part alone (a picture in pieces keeps its whole copy, which ends its putting together).
        SDL_Rect shown{0, 0, 0, 0};
        const bool part = !p.pieced && SDL_IntersectRect(&dest, &p.clip, &shown) == SDL_TRUE;
        shown.x -= dest.x;
        shown.y -= dest.y;
        const ScaledCopies::Copy* copy =
            m_copies.copyOf(serial, p.texture, source, dest.w, dest.h, findHole, part ? &shown : nullptr);
        if (!copy || !copy->texture) {
            return;
        }
        p.direct = true;
        p.copyTexture = copy->texture;
        p.source = {0, 0, copy->part.w, copy->part.h};
        p.hole = copy->hole;
        p.dest = {dest.x + copy->part.x, dest.y + copy->part.y, copy->part.w, copy->part.h};
    }
    if (p.hole.w > 0) {
        p.hole.x += p.dest.x;
        p.hole.y += p.dest.y;
    }
}

void QuadBatcher::sendGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
    }
    SDL_RenderGeometry(m_renderer, texture, vertices, 4, kIndices, 6);
    ++m_drawCalls;
}

namespace {

// The pixels a planned quad can touch: a copy's rectangle, or a quad's bounds widened to whole
// pixels; inside its clip.
SDL_Rect footprintOf(const SDL_Rect& dest, bool direct, const SDL_Vertex* vertices, const SDL_Rect& clip) {
    SDL_Rect bounds = dest;
    if (!direct) {
        float minX = vertices[0].position.x, maxX = minX;
        float minY = vertices[0].position.y, maxY = minY;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, vertices[i].position.x);
            maxX = std::max(maxX, vertices[i].position.x);
            minY = std::min(minY, vertices[i].position.y);
            maxY = std::max(maxY, vertices[i].position.y);
        }
        bounds = {static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                  static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2,
                  static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2};
    }
    SDL_Rect visible;
    if (SDL_IntersectRect(&bounds, &clip, &visible) == SDL_FALSE) {
        return {0, 0, 0, 0};
    }
    return visible;
}

bool touchesAny(const SDL_Rect& r, const std::vector<SDL_Rect>& rects) {
    for (const SDL_Rect& d : rects) {
        if (SDL_HasIntersection(&r, &d) == SDL_TRUE) {
            return true;
        }
    }
    return false;
}

} // namespace

void QuadBatcher::drawPlanned() {
    const Size output = outputSize();
    if (output.width != m_output.width || output.height != m_output.height) {
        m_copies.outputResized();
    }
    m_output = output;
    prepareFrame();
    std::vector<FrameDamage::Item>& items = m_damage.items();
    items.clear();
    for (Planned& p : m_plan) {
        p.footprint = p.failed ? SDL_Rect{0, 0, 0, 0} : footprintOf(p.dest, p.direct, p.vertices, p.clip);
        if (m_incremental) {
            FrameDamage::Item& item = items.emplace_back();
            item.serial = p.quad.texture ? p.quad.texture->serial() : 0;
            std::copy(std::begin(p.vertices), std::end(p.vertices), item.vertices);
            item.blend = p.blend;
            item.clip = p.clip;
            item.footprint = p.footprint;
            item.piecewise = p.direct;
        }
    }
    const bool partial = m_incremental && m_damage.compare(static_cast<int>(m_output.width),
                                                           static_cast<int>(m_output.height), m_damageRects);
    if (!partial || !m_damageRects.empty()) {
        drawSteps(partial ? &m_damageRects : nullptr);
    }
    m_plan.clear();
}

void QuadBatcher::drawSteps(const std::vector<SDL_Rect>* damage) {
    // Back to front: what an opaque copy covers is left out of everything below it.
    std::vector<Step>& steps = m_steps;
    std::vector<SDL_Rect>& covered = m_covered;
    std::vector<SDL_Rect>& pieces = m_pieces;
    steps.clear();
    covered.clear();
    for (auto it = m_plan.rbegin(); it != m_plan.rend(); ++it) {
        const Planned& p = *it;
        const SDL_Rect& visible = p.footprint;
        if (visible.w <= 0) {
            continue;
        }
        // Still cuts what lies below it when it needs no drawing itself.
        const bool drawn = !damage || touchesAny(visible, *damage);
        if (drawn) {
            pieces.assign(1, visible);
            for (const SDL_Rect& c : covered) {
                cutOut(pieces, c);
                if (pieces.empty()) {
                    break;
                }
            }
            if (!pieces.empty()) {
                if (!p.direct) {
                    // Drawn whole, within its clip.
                    steps.push_back({&p, {0, 0, 0, 0}});
                } else {
                    if (p.hole.w > 0) {
                        cutOut(pieces, p.hole);
                    }
                    for (const SDL_Rect& piece : pieces) {
                        steps.push_back({&p, piece});
                    }
                }
            }
        }
        if (p.direct && p.blend == SDL_BLENDMODE_NONE) {
            covered.push_back(visible);
        }
    }

    // Black where nothing opaque lies, as the clear of an unplanned frame leaves it.
    const Size out = m_output;
    pieces.assign(1, SDL_Rect{0, 0, static_cast<int>(out.width), static_cast<int>(out.height)});
    for (const SDL_Rect& c : covered) {
        cutOut(pieces, c);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    for (const SDL_Rect& bare : pieces) {
        if (!damage) {
            SDL_RenderFillRect(m_renderer, &bare);
            ++m_drawCalls;
            continue;
        }
        for (const SDL_Rect& d : *damage) {
            SDL_Rect both;
            if (SDL_IntersectRect(&bare, &d, &both) == SDL_TRUE) {
                SDL_RenderFillRect(m_renderer, &both);
                ++m_drawCalls;
            }
        }
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    const SDL_Rect* clip = nullptr;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Planned& p = *it->quad;
        if (!p.direct) {
            // Its whole footprint lies in the damage (FrameDamage widens the damage so).
            if (!clip || SDL_RectEquals(clip, &p.clip) == SDL_FALSE) {
                clip = &p.clip;
                SDL_RenderSetClipRect(m_renderer, clip);
            }
            sendGeometry(p.texture, p.blend, p.vertices);
            continue;
        }
        if (clip) {
            // A piece lies inside its quad's clip already.
            clip = nullptr;
            SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        const SDL_Color& c = p.vertices[0].color;
        SDL_SetTextureColorMod(p.copyTexture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(p.copyTexture, c.a);
        SDL_SetTextureBlendMode(p.copyTexture, p.blend);
        if (!damage) {
            copyPiece(p, it->piece);
            continue;
        }
        for (const SDL_Rect& d : *damage) {
            SDL_Rect both;
            if (SDL_IntersectRect(&it->piece, &d, &both) == SDL_TRUE) {
                copyPiece(p, both);
            }
        }
    }
}

void QuadBatcher::copyPiece(const Planned& p, const SDL_Rect& piece) {
    if (!p.fromSheet) {
        const SDL_Rect source{p.source.x + piece.x - p.dest.x, p.source.y + piece.y - p.dest.y, piece.w,
                              piece.h};
        SDL_RenderCopy(m_renderer, p.copyTexture, &source, &piece);
        ++m_drawCalls;
        return;
    }
    // The texels of the picture put together are its pieces' texels of the sheet, copied as they
    // are, and transparent elsewhere, where a blended copy changes nothing: copying the pieces
    // straight from the sheet gives the same pixels.
    for (const render::FramePiece& fp : p.quad.texture->pieces()) {
        const SDL_Rect at{p.dest.x - p.source.x + static_cast<int>(fp.offset.x),
                          p.dest.y - p.source.y + static_cast<int>(fp.offset.y),
                          static_cast<int>(fp.rect.size.width), static_cast<int>(fp.rect.size.height)};
        SDL_Rect both;
        if (SDL_IntersectRect(&at, &piece, &both) == SDL_FALSE) {
            continue;
        }
        const SDL_Rect source{static_cast<int>(fp.rect.minX()) + both.x - at.x,
                              static_cast<int>(fp.rect.minY()) + both.y - at.y, both.w, both.h};
        SDL_RenderCopy(m_renderer, p.copyTexture, &source, &both);
        ++m_drawCalls;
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
    if (m_planned) {
        drawPlanned();
        m_copies.endFrame();
    }
    flush();
    m_batchTexture = nullptr;
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_RenderFlush(m_renderer);
    m_lastDrawCalls = m_drawCalls;
    m_uploader.endFrame();
}

void QuadBatcher::renderTargetsReset() {
    m_uploader.targetsReset();
    m_copies.clear();
    m_damage.forget();
}

void QuadBatcher::deviceReset() {
    m_uploader.deviceReset();
    // The copies were made from uploads that are gone.
    m_copies.clear();
    m_damage.forget();
}

} // namespace stage::backend::sdl
