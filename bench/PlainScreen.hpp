#pragma once

// The floor of drawing a screen: a plain SDL program that shows the same picture as the game's frames
// the way a careful engineer would write it for one known scene, independent of the engine. Every
// picture is loaded with IMG_Load and scaled once, at set-up, to the size it is shown at (so each draw
// is a 1:1 copy, SDL_RenderCopy, or SDL_RenderCopyEx for the rotated or mirrored ones); each visible
// pixel is drawn once: an opaque sprite hides what lies under it (nothing is drawn or cleared there),
// the parts of a sprite that are wholly covered are not drawn, and a sprite whose middle is
// transparent (a frame) is drawn as the strips around its hole. Solid rectangles are
// SDL_RenderFillRect, clips SDL_RenderSetClipRect. The scene (which sprite where, how big, at what
// angle) is read from frames the game drew into a null renderer, since the point is the cost of
// drawing it, not of deciding what to draw. Software renderer, a surface of the frame's size.

#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace gamebench {

class PlainSdlScreen {
public:
    using Frame = std::vector<stage::backend::headless::NullRenderer::DrawnQuad>;
    struct Recording {
        std::vector<Frame> frames;
        // Every texture the frames draw, held so that none goes while the record is in use.
        std::vector<stage::RefPtr<stage::render::Texture>> textures;
        stage::Size frame;
        stage::Size design;
        // Where the design area lies in the frame, in pixels, origin top-left.
        stage::Rect viewport;
    };

    explicit PlainSdlScreen(const Recording& recording) : m_rec(recording) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        m_w = static_cast<int>(recording.frame.width);
        m_h = static_cast<int>(recording.frame.height);
        m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 32, SDL_PIXELFORMAT_ARGB8888));
        m_sdl.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
        for (const Frame& frame : recording.frames) {
            m_frames.push_back(build(frame));
        }
        for (auto& [path, surface] : m_files) {
            SDL_FreeSurface(surface);
        }
        m_files.clear();
    }
    PlainSdlScreen(const PlainSdlScreen&) = delete;
    PlainSdlScreen& operator=(const PlainSdlScreen&) = delete;
    ~PlainSdlScreen() {
        for (auto& [key, image] : m_images) {
            if (image.texture) {
                SDL_DestroyTexture(image.texture);
            }
        }
    }

    void draw(std::size_t frameIndex) {
        SDL_Renderer* r = m_sdl.get();
        for (const Draw& d : m_frames[frameIndex % m_frames.size()]) {
            SDL_RenderSetClipRect(r, d.clip.w > 0 ? &d.clip : nullptr);
            if (!d.image) {
                SDL_SetRenderDrawBlendMode(r, d.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, d.tint.r, d.tint.g, d.tint.b, d.alpha);
                SDL_RenderFillRect(r, &d.dest);
                continue;
            }
            SDL_Texture* t = d.image->texture;
            SDL_SetTextureColorMod(t, d.tint.r, d.tint.g, d.tint.b);
            SDL_SetTextureAlphaMod(t, d.alpha);
            SDL_SetTextureBlendMode(t, d.image->opaque && d.alpha == 255 ? SDL_BLENDMODE_NONE
                                                                         : SDL_BLENDMODE_BLEND);
            if (d.angle == 0.0 && d.flip == SDL_FLIP_NONE) {
                SDL_RenderCopy(r, t, &d.source, &d.dest);
            } else {
                SDL_RenderCopyEx(r, t, &d.source, &d.dest, d.angle, nullptr, d.flip);
            }
        }
        SDL_RenderFlush(r);
    }

    std::size_t frameCount() const { return m_frames.size(); }
    double meanDraws() const {
        std::size_t n = 0;
        for (const auto& f : m_frames) {
            n += f.size();
        }
        return m_frames.empty() ? 0 : static_cast<double>(n) / static_cast<double>(m_frames.size());
    }
    SDL_Surface* surface() const { return m_surface.get(); }
    SDL_Renderer* renderer() const { return m_sdl.get(); }

private:
    // A picture's source rectangle scaled once to the size it is shown at.
    struct Image {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        // A wholly transparent middle part (none when w is 0), in the image's pixels.
        SDL_Rect hole{0, 0, 0, 0};
    };
    struct Draw {
        const Image* image = nullptr;
        SDL_Rect source{0, 0, 0, 0};
        SDL_Rect dest{0, 0, 0, 0};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        stage::Color3B tint;
        std::uint8_t alpha = 255;
        SDL_Rect clip{0, 0, 0, 0};
    };
    // A sprite of one frame, on screen.
    struct Placed {
        Draw draw;
        // Axis-aligned and unmirrored: its pieces can be drawn on their own.
        bool upright = true;
        bool covers = false;
    };

    static bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
        return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
    }

    // `pieces` less `cut`: each piece that meets it split into the up to four parts around it.
    static void subtract(std::vector<SDL_Rect>& pieces, const SDL_Rect& cut) {
        std::vector<SDL_Rect> out;
        for (const SDL_Rect& p : pieces) {
            SDL_Rect both;
            if (!intersect(p, cut, both)) {
                out.push_back(p);
                continue;
            }
            if (both.y > p.y) {
                out.push_back({p.x, p.y, p.w, both.y - p.y});
            }
            if (both.y + both.h < p.y + p.h) {
                out.push_back({p.x, both.y + both.h, p.w, p.y + p.h - both.y - both.h});
            }
            if (both.x > p.x) {
                out.push_back({p.x, both.y, both.x - p.x, both.h});
            }
            if (both.x + both.w < p.x + p.w) {
                out.push_back({both.x + both.w, both.y, p.x + p.w - both.x - both.w, both.h});
            }
        }
        pieces = std::move(out);
    }

    SDL_Surface* file(const std::string& path) {
        auto it = m_files.find(path);
        if (it != m_files.end()) {
            return it->second;
        }
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (!loaded) {
            std::fprintf(stderr, "IMG_Load %s: %s\n", path.c_str(), IMG_GetError());
        }
        SDL_FreeSurface(loaded);
        return m_files.emplace(path, argb).first->second;
    }

    // The largest transparent rectangle grown from the middle of `s`, or none.
    static SDL_Rect holeOf(SDL_Surface* s) {
        auto clear = [s](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            return row[x * 4 + 3] == 0;
        };
        int x0 = s->w / 2, x1 = x0 + 1, y0 = s->h / 2, y1 = y0 + 1;
        if (s->w < 16 || s->h < 16 || !clear(x0, y0)) {
            return {0, 0, 0, 0};
        }
        auto columnClear = [&](int x) {
            for (int y = y0; y < y1; ++y) {
                if (!clear(x, y)) {
                    return false;
                }
            }
            return true;
        };
        auto rowClear = [&](int y) {
            for (int x = x0; x < x1; ++x) {
                if (!clear(x, y)) {
                    return false;
                }
            }
            return true;
        };
        for (bool grew = true; grew;) {
            grew = false;
            if (x0 > 0 && columnClear(x0 - 1)) {
                --x0, grew = true;
            }
            if (x1 < s->w && columnClear(x1)) {
                ++x1, grew = true;
            }
            if (y0 > 0 && rowClear(y0 - 1)) {
                --y0, grew = true;
            }
            if (y1 < s->h && rowClear(y1)) {
                ++y1, grew = true;
            }
        }
        // A hole worth cutting around: a frame's inside, not a gap between letters.
        if ((x1 - x0) * (y1 - y0) < s->w * s->h / 4) {
            return {0, 0, 0, 0};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    const Image* image(const stage::render::Texture& texture, const SDL_Rect& source, int w, int h) {
        const auto key = std::make_tuple(texture.path(), source.x, source.y, source.w, source.h, w, h);
        auto it = m_images.find(key);
        if (it != m_images.end()) {
            return &it->second;
        }
        Image img;
        SDL_Surface* whole = file(texture.path());
        if (whole && w > 0 && h > 0) {
            stage::backend::sdl::SurfacePtr scaled(
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
            SDL_Rect src = source;
            SDL_Rect dst{0, 0, w, h};
            if (src.w == w && src.h == h) {
                SDL_BlitSurface(whole, &src, scaled.get(), &dst);
            } else {
                SDL_SoftStretchLinear(whole, &src, scaled.get(), &dst);
            }
            img.opaque = true;
            for (int y = 0; y < h && img.opaque; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(scaled->pixels) + y * scaled->pitch;
                for (int x = 0; x < w; ++x) {
                    if (row[x * 4 + 3] != 255) {
                        img.opaque = false;
                        break;
                    }
                }
            }
            img.hole = img.opaque ? SDL_Rect{0, 0, 0, 0} : holeOf(scaled.get());
            img.texture = SDL_CreateTextureFromSurface(m_sdl.get(), scaled.get());
        }
        return &m_images.emplace(key, img).first->second;
    }

    SDL_Rect clipOf(const std::vector<stage::Rect>& clips) const {
        SDL_Rect out = designArea();
        for (const stage::Rect& c : clips) {
            const SDL_Rect r = toOutput(c);
            SDL_Rect both{0, 0, 0, 0};
            if (!intersect(out, r, both)) {
                return {0, 0, 0, 0};
            }
            out = both;
        }
        return out;
    }

    stage::Vec2 output(stage::Vec2 design) const {
        const float s = m_rec.viewport.size.width / m_rec.design.width;
        return {m_rec.viewport.origin.x + design.x * s,
                m_rec.viewport.origin.y + (m_rec.design.height - design.y) * s};
    }
    SDL_Rect toOutput(const stage::Rect& r) const {
        const stage::Vec2 a = output({r.minX(), r.maxY()});
        const stage::Vec2 b = output({r.maxX(), r.minY()});
        const int x0 = static_cast<int>(std::lround(a.x)), x1 = static_cast<int>(std::lround(b.x));
        const int y0 = static_cast<int>(std::lround(a.y)), y1 = static_cast<int>(std::lround(b.y));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    SDL_Rect designArea() const { return toOutput({0.f, 0.f, m_rec.design.width, m_rec.design.height}); }

    std::vector<Draw> build(const Frame& frame) {
        std::vector<Placed> placed;
        for (const auto& drawn : frame) {
            const auto& q = drawn.quad;
            if (q.color.a == 0) {
                continue;
            }
            Placed p;
            Draw& d = p.draw;
            d.clip = clipOf(drawn.clips);
            if (d.clip.w <= 0 || d.clip.h <= 0) {
                continue;
            }
            // The sprite's corners on screen (y down): top-left, top-right, bottom-left.
            const stage::Vec2 tl = output(q.transform.apply({0, q.size.height}));
            const stage::Vec2 tr = output(q.transform.apply({q.size.width, q.size.height}));
            const stage::Vec2 bl = output(q.transform.apply({0, 0}));
            stage::Vec2 across{tr.x - tl.x, tr.y - tl.y};
            const stage::Vec2 down{bl.x - tl.x, bl.y - tl.y};
            if (across.x * down.y - across.y * down.x < 0) {
                d.flip = SDL_FLIP_HORIZONTAL;
                across = {-across.x, -across.y};
            }
            const float w = std::hypot(across.x, across.y);
            const float h = std::hypot(down.x, down.y);
            const stage::Vec2 centre{tl.x + (tr.x - tl.x + down.x) * 0.5f,
                                     tl.y + (tr.y - tl.y + down.y) * 0.5f};
            const int x0 = static_cast<int>(std::lround(centre.x - w * 0.5f));
            const int y0 = static_cast<int>(std::lround(centre.y - h * 0.5f));
            const int x1 = static_cast<int>(std::lround(centre.x + w * 0.5f));
            const int y1 = static_cast<int>(std::lround(centre.y + h * 0.5f));
            d.dest = {x0, y0, x1 - x0, y1 - y0};
            if (d.dest.w <= 0 || d.dest.h <= 0) {
                continue;
            }
            const double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
            d.angle = std::abs(angle) < 1e-3 ? 0.0 : angle;
            p.upright = d.angle == 0.0 && d.flip == SDL_FLIP_NONE;
            d.tint = {q.color.r, q.color.g, q.color.b};
            d.alpha = q.color.a;
            if (q.texture) {
                const SDL_Rect source{static_cast<int>(std::lround(q.source.minX())),
                                      static_cast<int>(std::lround(q.source.minY())),
                                      static_cast<int>(std::lround(q.source.size.width)),
                                      static_cast<int>(std::lround(q.source.size.height))};
                d.image = image(*q.texture, source, d.dest.w, d.dest.h);
                if (!d.image->texture) {
                    continue;
                }
                d.source = {0, 0, d.dest.w, d.dest.h};
                p.covers = p.upright && d.image->opaque && d.alpha == 255;
            } else {
                p.covers = d.alpha == 255;
            }
            placed.push_back(p);
        }

        // Back to front: what a later opaque sprite covers is neither drawn nor cleared.
        std::vector<SDL_Rect> covered;
        std::vector<Draw> reversed;
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            const Draw& d = it->draw;
            SDL_Rect visible;
            if (!intersect(d.dest, d.clip, visible)) {
                continue;
            }
            std::vector<SDL_Rect> pieces{visible};
            for (const SDL_Rect& c : covered) {
                subtract(pieces, c);
            }
            if (pieces.empty()) {
                continue;
            }
            if (!it->upright) {
                reversed.push_back(d);
            } else {
                if (d.image && d.image->hole.w > 0) {
                    const SDL_Rect& hole = d.image->hole;
                    subtract(pieces, {d.dest.x + hole.x, d.dest.y + hole.y, hole.w, hole.h});
                }
                for (const SDL_Rect& piece : pieces) {
                    Draw part = d;
                    part.dest = piece;
                    part.source = {piece.x - d.dest.x, piece.y - d.dest.y, piece.w, piece.h};
                    part.clip = {0, 0, 0, 0};
                    reversed.push_back(part);
                }
            }
            if (it->covers) {
                covered.push_back(visible);
            }
        }
        // Black only where nothing opaque lies.
        std::vector<SDL_Rect> bare{{0, 0, m_w, m_h}};
        for (const SDL_Rect& c : covered) {
            subtract(bare, c);
        }
        for (const SDL_Rect& piece : bare) {
            Draw fill;
            fill.tint = {0, 0, 0};
            fill.dest = piece;
            reversed.push_back(fill);
        }
        return {reversed.rbegin(), reversed.rend()};
    }

    const Recording& m_rec;
    int m_w = 0;
    int m_h = 0;
    stage::backend::sdl::SurfacePtr m_surface;
    stage::backend::sdl::RendererPtr m_sdl;
    std::map<std::string, SDL_Surface*> m_files;
    std::map<std::tuple<std::string, int, int, int, int, int, int>, Image> m_images;
    std::vector<std::vector<Draw>> m_frames;
};

} // namespace gamebench
