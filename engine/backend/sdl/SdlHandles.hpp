/*
 * One stateless deleter, overloaded by SDL type, gives each of the unique_ptr aliases its matching
 * destroy or free call, so handles release themselves on early returns and an empty or moved-from
 * one releases nothing.
 */
#pragma once

#include <SDL.h>

#include <memory>

namespace stage::backend::sdl {

// Owning handles for the SDL objects the backend creates.
struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

} // namespace stage::backend::sdl
