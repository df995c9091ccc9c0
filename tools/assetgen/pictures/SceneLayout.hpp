#pragma once

#include "Rng.hpp"
#include "Scene.hpp"

#include <vector>

namespace assetgen {

// Places objects into a scene at random free spots, so that no object overlaps another. Objects placed at
// random are drawn at their kind's natural scale (KindInfo::scale) times the size asked for, and
// `scatter` places the scene's clutter share (Scene::clutter) of the count asked for.
class SceneLayout {
public:
    SceneLayout(Scene& scene, Rng& rng) : m_scene(scene), m_rng(rng) {}

    // Places one object with its centre in `region`; colour from the object's palette, mirrored at
    // random when that shows. Returns false when no free spot was found.
    bool place(Kind kind, double size, const Box& region, bool candidate = true);
    bool place(Kind kind, double size, const Box& region, const Rgb& colour, bool candidate = true);
    // Places at an exact centre if free.
    bool placeAt(const Item& item);
    // Keeps objects placed from now on out of the box (a parasol, a slide: scenery nothing stands on).
    void avoid(const Box& box) { m_avoid.push_back(box); }
    // Starts a new zone: objects placed from now on belong together.
    void beginZone() { ++m_zone; }
    // Up to `count` objects of the given kinds, sizes in [sizeLo, sizeHi], in a zone of their own;
    // returns how many were placed.
    int scatter(const std::vector<Kind>& kinds, int count, double sizeLo, double sizeHi, const Box& region,
                bool candidate = true);

private:
    bool isFree(const Box& box) const;

    Scene& m_scene;
    Rng& m_rng;
    int m_zone = 0;
    std::vector<Box> m_avoid;
};

} // namespace assetgen
