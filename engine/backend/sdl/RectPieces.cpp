/*
 * Subtracts one rectangle from a list of disjoint ones by splitting each piece it meets into a
 * fresh list that then replaces the old.
 */
#include "engine/backend/sdl/RectPieces.hpp"

#include <algorithm>
#include <utility>

namespace stage::backend::sdl {

void cutOut(std::vector<SDL_Rect>& pieces, const SDL_Rect& cut) {
    // Most cuts miss every piece: nothing to rebuild then.
    if (std::none_of(pieces.begin(), pieces.end(),
                     [&cut](const SDL_Rect& p) { return SDL_HasIntersection(&p, &cut) == SDL_TRUE; })) {
        // An empty cut or an empty list also ends here, since SDL finds no intersection with an
        // empty rectangle.
        return;
    }
    std::vector<SDL_Rect> out;
    out.reserve(pieces.size() + 4);
    for (const SDL_Rect& p : pieces) {
        SDL_Rect both;
        if (SDL_IntersectRect(&p, &cut, &both) == SDL_FALSE) {
            out.push_back(p);
            continue;
        }
        // Piece {0,0,10,10} cut by {4,4,2,2} leaves {0,0,10,4}, {0,6,10,4}, {0,4,4,2} and
        // {6,4,4,2}.
        if (both.y > p.y) {
            out.push_back({p.x, p.y, p.w, both.y - p.y});
        }
        if (both.y + both.h < p.y + p.h) {
            out.push_back({p.x, both.y + both.h, p.w, p.y + p.h - both.y - both.h});
        }
        // The sides span only the cut's rows: the full-width strips already hold the corners,
        // which would otherwise be covered twice.
        if (both.x > p.x) {
            out.push_back({p.x, both.y, both.x - p.x, both.h});
        }
        if (both.x + both.w < p.x + p.w) {
            out.push_back({both.x + both.w, both.y, p.x + p.w - both.x - both.w, both.h});
        }
    }
    // A piece wholly inside the cut added nothing, so the list may end up empty.
    pieces = std::move(out);
}

} // namespace stage::backend::sdl
