#pragma once

#include "data/LevelLis.hpp"
#include "engine/base/Math.hpp"
#include "game/LevelSprite.hpp"
#include "play/ModeRules.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace stage::scene {
class Node;
class Sprite;
} // namespace stage::scene

namespace spotdiff::play {

// The pair of picture boxes of a play screen and what happens on them: where a window point lands
// in picture space (zoom included), judging it against the remaining and found positions, the found
// marks on both pictures, the miss cross and the star burst, and the shared zoom of both pictures.
//
// Positions are level-table positions: picture pixels from the picture centre, y up. Picture points
// are the pictures' own space, origin bottom-left: a position plus half the picture size. The layer,
// the boxes and the pictures belong to the screen's tree; the board only points at them, and any of
// them may be missing, which leaves what needs it inert.
//
// Zoom: both pictures always show the same part of the picture, at a scale from 1 to kMaxZoom about
// a centre position that keeps the view inside the picture; the pictures are clipped to their 1x
// area, so the boxes' frames stay as they are. Marks are children of the pictures and follow.
class PictureBoard {
public:
    using Location = game::LevelSprite::Location;

    enum class Verdict { Found, Repeat, Miss };
    struct Judgement {
        Verdict verdict = Verdict::Miss;
        // Index into the remaining list of the position found; only for Found.
        std::size_t index = 0;
    };
    // Where a window point lands: which picture and the level-table position under it.
    struct Spot {
        Location location = Location::TOP;
        stage::Vec2 position;
    };

    static constexpr float kMaxZoom = 4.f;
    // The zoom a double tap goes to from 1x.
    static constexpr float kDoubleTapZoom = 2.5f;

    void bind(stage::scene::Node* layer, stage::scene::Sprite* boxTop, stage::scene::Sprite* boxBottom,
              game::LevelSprite* picTop, game::LevelSprite* picBottom);

    // Whether a window point lies strictly inside one of the two boxes: the top box is anchored at
    // its centre, the bottom one at the middle of its top edge; both are placed in the layer.
    bool contains(stage::Vec2 window) const;
    // The picture and position under a window point inside a box; null without the layer, the boxes
    // or the chosen picture. Points above the bottom box's top edge are on the top picture.
    std::optional<Spot> locate(stage::Vec2 window) const;

    // The first remaining position, in list order, whose touch area holds `position` is found.
    // Otherwise it is a repeat when something remains and a found position's area holds it, else a
    // miss (so with nothing remaining every touch is a miss). Each position's area is the one `level`
    // gives it; without a level, or for a position it does not list, the default 80 x 80 square.
    static Judgement judge(stage::Vec2 position, const std::vector<stage::Vec2>& remaining,
                           const std::vector<stage::Vec2>& found, const data::LevelLis* level);

    // A level-table position as a point of the layer on one picture, as drawn (zoom included).
    stage::Vec2 layerPointOf(stage::Vec2 position, Location location) const;
    game::LevelSprite* picture(Location location) const;

    // A found mark at `picturePoint` on both pictures.
    void markFound(stage::Vec2 picturePoint) const;
    // The brief miss cross at `picturePoint` on one picture, above its marks; removes itself.
    void showMiss(stage::Vec2 picturePoint, Location location) const;
    // The ten-frame star burst at a layer point (z 100), and with `rules.growingStar` the star that
    // grows there and vanishes (z 101); both remove themselves.
    void burst(stage::Vec2 layerPoint, const ModeRules& rules) const;
    // Removes every mark and cross from both pictures.
    void clearMarks() const;

    float zoom() const { return m_zoom; }
    // The level-table position shown at the boxes' centres.
    stage::Vec2 zoomCentre() const { return m_centre; }
    bool isZoomed() const { return m_zoom > 1.f; }
    // Scales both pictures by `factor` about the picture position under window point `anchor`, which
    // stays under it unless the view would show past an edge. A point outside both pictures zooms
    // about the boxes' centres. Returns whether the view changed.
    bool zoomBy(float factor, stage::Vec2 anchor);
    // Moves both zoomed pictures by a window-space drag; the view stays inside the pictures.
    bool panBy(stage::Vec2 from, stage::Vec2 to);
    // From 1x to kDoubleTapZoom about `anchor`; from any other zoom back to 1x.
    void toggleZoom(stage::Vec2 anchor);
    // Both pictures back at 1x, centred.
    void resetZoom();

private:
    stage::scene::Sprite* box(Location location) const;
    // The picture under a window point, or null.
    std::optional<Location> pictureAt(stage::Vec2 window) const;
    // Keeps the view inside the picture at the current zoom and places both pictures.
    void applyZoom();

    stage::scene::Node* m_layer = nullptr;
    stage::scene::Sprite* m_boxTop = nullptr;
    stage::scene::Sprite* m_boxBottom = nullptr;
    game::LevelSprite* m_picTop = nullptr;
    game::LevelSprite* m_picBottom = nullptr;
    float m_zoom = 1.f;
    stage::Vec2 m_centre;
};

} // namespace spotdiff::play
