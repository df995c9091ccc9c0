#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage::backend::sdl {

// What changed on screen between two frames drawn into an output that keeps its pixels: the parts
// of the output whose pixels may differ, so that only they are drawn again.
//
// A frame is its quads in drawing order. The quads of the new frame are matched, in order, to equal
// quads of the last one (equal: the same texture, vertices, colour, blend and clip); a pixel that no
// unmatched quad of either frame can touch is painted by the same quads in the same order in both,
// so it keeps its value. The damage is the footprint of every unmatched quad, widened to the whole
// footprint of every quad drawn through the clip-dependent path that reaches into it, so such a
// quad is drawn whole and never cut by the damage.
class FrameDamage {
public:
    struct Item {
        std::uint64_t serial = 0;
        SDL_Vertex vertices[4]{};
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Rect clip{0, 0, 0, 0};
        // The pixels the quad can touch (w == 0 when none), in output pixels; compare() keeps only
        // the part on the output.
        SDL_Rect footprint{0, 0, 0, 0};
        // Drawn as 1:1 copies, so any part of it can be drawn alone with the same pixels.
        bool piecewise = false;
        bool sameDrawing(const Item& other) const;
    };

    // This frame's quads, to be filled in drawing order before compare(); emptied by it.
    std::vector<Item>& items() { return m_items; }
    // Compares items() with the last frame compared and keeps them for the next. True when only
    // `damage` (disjoint rectangles, possibly none) needs drawing; false when the whole output does:
    // the first frame, one after forget(), another output size, or damage so large that drawing it
    // piece by piece would not pay.
    bool compare(int outputWidth, int outputHeight, std::vector<SDL_Rect>& damage);
    // The next frame is drawn whole (the output's pixels are no longer the last frame's).
    void forget() { m_known = false; }

private:
    void addDamage(const SDL_Rect& r, std::vector<SDL_Rect>& damage);

    std::vector<Item> m_items;
    std::vector<Item> m_last;
    std::vector<std::uint64_t> m_hashes;
    std::vector<std::uint64_t> m_lastHashes;
    std::vector<char> m_oldMatched;
    std::vector<char> m_newMatched;
    std::vector<SDL_Rect> m_pieces;
    int m_width = 0;
    int m_height = 0;
    bool m_known = false;
};

} // namespace stage::backend::sdl
