#pragma once

#include <SDL.h>

#include <vector>

namespace stage::backend::sdl {

// Cuts `cut` out of a set of disjoint pixel rectangles: each piece that meets it is replaced by the
// up to four parts of it around the cut (the rows above and below, then the two sides), so the
// pieces stay disjoint and cover exactly what they covered less the cut.
void cutOut(std::vector<SDL_Rect>& pieces, const SDL_Rect& cut);

} // namespace stage::backend::sdl
