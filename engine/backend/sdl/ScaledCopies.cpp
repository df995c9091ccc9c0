#include "engine/backend/sdl/ScaledCopies.hpp"

#include <cstdint>
#include <vector>

namespace stage::backend::sdl {
namespace {

// The largest rectangle of alpha 0 grown from the middle of RGBA texels `px` (w x h); none when the
// middle is not clear or the clear part is under a quarter of the whole (a gap between letters is
// not worth cutting around).
SDL_Rect clearMiddle(const std::vector<std::uint8_t>& px, int w, int h) {
    auto clear = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] == 0; };
    int x0 = w / 2, x1 = x0 + 1, y0 = h / 2, y1 = y0 + 1;
    if (w < 16 || h < 16 || !clear(x0, y0)) {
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
            --x0;
            grew = true;
        }
        if (x1 < w && columnClear(x1)) {
            ++x1;
            grew = true;
        }
        if (y0 > 0 && rowClear(y0 - 1)) {
            --y0;
            grew = true;
        }
        if (y1 < h && rowClear(y1)) {
            ++y1;
            grew = true;
        }
    }
    if ((x1 - x0) * (y1 - y0) < w * h / 4) {
        return {0, 0, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

ScaledCopies::~ScaledCopies() {
    for (auto& [key, entry] : m_copies) {
        if (entry.copy.texture) {
            SDL_DestroyTexture(entry.copy.texture);
        }
    }
}

const ScaledCopies::Copy* ScaledCopies::copyOf(std::uint64_t serial, SDL_Texture* texture,
                                               const SDL_Rect& source, int w, int h, bool findHole) {
    const Key key{serial, source.x, source.y, source.w, source.h, w, h};
    auto [it, added] = m_copies.try_emplace(key);
    Entry& entry = it->second;
    const bool again = !added && entry.lastFrame + 1 >= m_frame;
    entry.lastFrame = m_frame;
    if (!entry.made && again) {
        entry.made = make(entry, texture, source, w, h, findHole);
        if (entry.made && source.w == w && source.h == h && entry.copy.texture) {
            SDL_DestroyTexture(entry.copy.texture);
            entry.copy.texture = nullptr;
        }
        // A copy that cannot be made is not tried again while the part is in use.
        entry.made = true;
    }
    return entry.made ? &entry.copy : nullptr;
}

bool ScaledCopies::make(Entry& entry, SDL_Texture* texture, const SDL_Rect& source, int w, int h,
                        bool findHole) {
    // The copy keeps the source's layout: blending it takes the same blitter as blending SDL's own
    // scaled intermediate, which has the source's layout too.
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) {
        return false;
    }
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    bool ok = SDL_SetRenderTarget(m_renderer, copy) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ok = SDL_RenderCopy(m_renderer, texture, &source, nullptr) == 0;
        if (ok && findHole) {
            std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0) {
                entry.copy.hole = clearMiddle(px, w, h);
            }
        }
        SDL_RenderFlush(m_renderer);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
    }
    SDL_SetRenderTarget(m_renderer, target);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return false;
    }
    entry.copy.texture = copy;
    return true;
}

void ScaledCopies::endFrame() {
    ++m_frame;
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (m_frame - it->second.lastFrame > kKeepFrames) {
            if (it->second.copy.texture) {
                SDL_DestroyTexture(it->second.copy.texture);
            }
            it = m_copies.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace stage::backend::sdl
