#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

namespace stage::backend::sdl {

// Copies of texture parts already scaled to the size they are shown at, so that drawing them is a
// 1:1 blit instead of a stretch every frame. A copy is made by SDL itself (the part drawn unblended
// into a render target of the shown size), so its texels are exactly those SDL's own scaled draw
// computes on its way to blending: drawing the copy gives the same pixels.
//
// A copy is made the second frame in a row that a part is asked for at one size (a part that grows
// or shrinks every frame is not worth copying), and dropped after kKeepFrames frames unused, so a
// frame size change (new sizes) leaves the old copies to go. Each copy also knows the transparent
// middle of its part, if it has one (a frame's inside), which never needs drawing.
//
// Keyed by the engine texture's serial, so a copy never outlives the picture it was made from in
// meaning. Must not outlive its renderer.
class ScaledCopies {
public:
    struct Copy {
        SDL_Texture* texture = nullptr;
        // The wholly transparent middle of the copy, in its pixels; w == 0 when none.
        SDL_Rect hole{0, 0, 0, 0};
    };

    explicit ScaledCopies(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies();

    // The copy of `source` (texels) of `texture` (the SDL copy of the engine texture `serial`) at
    // `w` x `h`; null when it is not made (yet). `findHole` asks for the transparent middle to be
    // found, for parts that may have one. A part shown at its own size needs no copy: for it
    // (`w` x `h` the source's size) only the hole is kept, and the copy's texture is null.
    const Copy* copyOf(std::uint64_t serial, SDL_Texture* texture, const SDL_Rect& source, int w, int h,
                       bool findHole);
    // Ends a frame: copies unused for longer than kKeepFrames go.
    void endFrame();
    static constexpr std::size_t kKeepFrames = 90;
    std::size_t size() const { return m_copies.size(); }

private:
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int>;
    struct Entry {
        Copy copy;
        std::size_t lastFrame = 0;
        // Asked for once: made when asked for again in the next frame.
        bool made = false;
    };
    bool make(Entry& entry, SDL_Texture* texture, const SDL_Rect& source, int w, int h, bool findHole);

    SDL_Renderer* m_renderer;
    std::map<Key, Entry> m_copies;
    std::size_t m_frame = 0;
};

} // namespace stage::backend::sdl
