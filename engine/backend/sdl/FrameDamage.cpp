#include "engine/backend/sdl/FrameDamage.hpp"

#include "engine/backend/sdl/RectPieces.hpp"

#include <cstring>
#include <utility>

namespace stage::backend::sdl {
namespace {

// Damage beyond these is drawn as a whole frame: as many pixels, fewer calls.
constexpr std::size_t kMostPieces = 48;
constexpr double kMostShare = 0.6;
// How far ahead a quad of one frame is looked for in the other after a mismatch.
constexpr std::size_t kLookAhead = 16;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t hashOf(const FrameDamage::Item& item) {
    std::uint64_t h = mix(0, item.serial);
    std::uint32_t words[sizeof item.vertices / 4];
    std::memcpy(words, item.vertices, sizeof item.vertices);
    for (std::uint32_t w : words) {
        h = mix(h, w);
    }
    h = mix(h, static_cast<std::uint64_t>(item.blend));
    for (int v : {item.clip.x, item.clip.y, item.clip.w, item.clip.h}) {
        h = mix(h, static_cast<std::uint32_t>(v));
    }
    return h;
}

bool inside(const SDL_Rect& inner, const std::vector<SDL_Rect>& pieces) {
    // Whether `inner` is covered by the disjoint `pieces`: what they overlap of it adds up to it.
    long long area = 0;
    for (const SDL_Rect& p : pieces) {
        SDL_Rect both;
        if (SDL_IntersectRect(&inner, &p, &both) == SDL_TRUE) {
            area += static_cast<long long>(both.w) * both.h;
        }
    }
    return area == static_cast<long long>(inner.w) * inner.h;
}

bool touches(const SDL_Rect& r, const std::vector<SDL_Rect>& pieces) {
    for (const SDL_Rect& p : pieces) {
        if (SDL_HasIntersection(&r, &p) == SDL_TRUE) {
            return true;
        }
    }
    return false;
}

} // namespace

bool FrameDamage::Item::sameDrawing(const Item& o) const {
    return serial == o.serial && blend == o.blend && SDL_RectEquals(&clip, &o.clip) == SDL_TRUE &&
           std::memcmp(vertices, o.vertices, sizeof vertices) == 0;
}

void FrameDamage::addDamage(const SDL_Rect& r, std::vector<SDL_Rect>& damage) {
    if (r.w <= 0 || r.h <= 0) {
        return;
    }
    m_pieces.assign(1, r);
    for (const SDL_Rect& d : damage) {
        cutOut(m_pieces, d);
        if (m_pieces.empty()) {
            return;
        }
    }
    damage.insert(damage.end(), m_pieces.begin(), m_pieces.end());
}

bool FrameDamage::compare(int outputWidth, int outputHeight, std::vector<SDL_Rect>& damage) {
    damage.clear();
    const bool known = m_known && outputWidth == m_width && outputHeight == m_height;
    m_width = outputWidth;
    m_height = outputHeight;
    m_known = true;
    m_hashes.clear();
    const SDL_Rect output{0, 0, outputWidth, outputHeight};
    for (Item& item : m_items) {
        m_hashes.push_back(hashOf(item));
        // Only the footprint's part on the output counts.
        if (SDL_IntersectRect(&item.footprint, &output, &item.footprint) == SDL_FALSE) {
            item.footprint = {0, 0, 0, 0};
        }
    }
    auto keep = [this] {
        std::swap(m_items, m_last);
        std::swap(m_hashes, m_lastHashes);
        m_items.clear();
    };
    if (!known) {
        keep();
        return false;
    }

    const std::size_t oldCount = m_last.size();
    const std::size_t newCount = m_items.size();
    auto same = [this](std::size_t o, std::size_t n) {
        return m_lastHashes[o] == m_hashes[n] && m_last[o].sameDrawing(m_items[n]);
    };
    // Quads of each frame left without a partner in the other, matched greedily in order: any
    // order-keeping matching is sound, a longer one only finds less damage.
    std::vector<char>& oldMatched = m_oldMatched;
    std::vector<char>& newMatched = m_newMatched;
    oldMatched.assign(oldCount, 0);
    newMatched.assign(newCount, 0);
    std::size_t o = 0;
    std::size_t n = 0;
    while (o < oldCount && n < newCount) {
        if (same(o, n)) {
            oldMatched[o++] = 1;
            newMatched[n++] = 1;
            continue;
        }
        std::size_t skipNew = 0;
        std::size_t skipOld = 0;
        for (std::size_t d = 1; d <= kLookAhead && skipNew == 0 && skipOld == 0; ++d) {
            if (n + d < newCount && same(o, n + d)) {
                skipNew = d;
            } else if (o + d < oldCount && same(o + d, n)) {
                skipOld = d;
            }
        }
        if (skipNew > 0) {
            n += skipNew;
        } else if (skipOld > 0) {
            o += skipOld;
        } else {
            ++o;
            ++n;
        }
    }

    for (std::size_t i = 0; i < oldCount; ++i) {
        if (!oldMatched[i]) {
            addDamage(m_last[i].footprint, damage);
        }
    }
    for (std::size_t i = 0; i < newCount; ++i) {
        if (!newMatched[i]) {
            addDamage(m_items[i].footprint, damage);
        }
    }
    // A quad whose pixels depend on its clip is drawn whole: where it reaches into the damage, its
    // whole footprint is damage, which may reach another such quad.
    for (bool grew = !damage.empty(); grew;) {
        grew = false;
        for (const Item& item : m_items) {
            if (!item.piecewise && item.footprint.w > 0 && touches(item.footprint, damage) &&
                !inside(item.footprint, damage)) {
                addDamage(item.footprint, damage);
                grew = true;
            }
        }
        if (damage.size() > kMostPieces) {
            break;
        }
    }
    keep();

    long long area = 0;
    for (const SDL_Rect& d : damage) {
        area += static_cast<long long>(d.w) * d.h;
    }
    if (damage.size() > kMostPieces ||
        static_cast<double>(area) > kMostShare * static_cast<double>(outputWidth) * outputHeight) {
        damage.clear();
        return false;
    }
    return true;
}

} // namespace stage::backend::sdl
