/*
 * Fills a scene by trial: place draws random centres until isFree accepts one, scatter repeats
 * that within a new zone, and placeAt tests one given spot. Accepted items block later ones, so
 * what is placed first has the most room. Sharing one random source, an added or reordered call
 * changes the placements after it.
 */
#include "SceneLayout.hpp"

#include <cmath>

namespace assetgen {

bool SceneLayout::isFree(const Box& box) const {
    for (const auto& keepOut : m_avoid) {
        if (keepOut.overlaps(box, 2.0)) {
            return false;
        }
    }
    for (const auto& item : m_scene.items) {
        if (item.box().overlaps(box, 3.0)) {
            return false;
        }
    }
    return true;
}

bool SceneLayout::place(Kind kind, double size, const Box& region, bool candidate) {
    return place(kind, size, region, m_rng.pick(ObjectLibrary::palette(kind)), candidate);
}

bool SceneLayout::place(Kind kind, double size, const Box& region, const Rgb& colour, bool candidate) {
    // Symmetric kinds skip the chance call and so use one random draw fewer.
    const bool mirrored = ObjectLibrary::info(kind).asymmetric && m_rng.chance(0.5);
    const double scaled = size * ObjectLibrary::info(kind).scale;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // A braced list is evaluated left to right, so x is drawn before y. The region bounds the
        // centre only; the item may reach past it.
        Item item{kind,
                  m_rng.real(region.x0, region.x1),
                  m_rng.real(region.y0, region.y1),
                  scaled,
                  colour,
                  mirrored,
                  candidate,
                  m_zone};
        if (isFree(item.box())) {
            m_scene.items.push_back(item);
            return true;
        }
    }
    return false;
}

bool SceneLayout::placeAt(const Item& item) {
    if (!isFree(item.box())) {
        return false;
    }
    m_scene.items.push_back(item);
    m_scene.items.back().zone = m_zone;
    return true;
}

int SceneLayout::scatter(const std::vector<Kind>& kinds, int count, double sizeLo, double sizeHi,
                         const Box& region, bool candidate) {
    beginZone();
    int placed = 0;
    // Halves round away from zero: a count of 5 at clutter 0.5 asks for 3.
    const int wanted = static_cast<int>(std::lround(count * m_scene.clutter));
    for (int i = 0; i < wanted; ++i) {
        // Drawn one by one: the order of evaluation of call arguments is unspecified.
        const Kind kind = m_rng.pick(kinds);
        const double size = m_rng.real(sizeLo, sizeHi);
        if (place(kind, size, region, candidate)) {
            ++placed;
        }
    }
    return placed;
}

} // namespace assetgen
