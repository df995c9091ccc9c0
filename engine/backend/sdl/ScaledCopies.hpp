#pragma once

#include "engine/backend/sdl/FrameWorkers.hpp"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace stage::backend::sdl {

// Copies of texture parts already scaled to the size they are shown at, so that drawing them is a
// 1:1 blit instead of a stretch every frame. A copy holds exactly the texels SDL's own scaled draw
// computes on its way to blending (SDL's linear stretch of the part, which SDL's software renderer
// itself runs for a scaled copy, made by LinearScaler to the same bytes), so drawing the copy gives
// the same pixels.
//
// Copies are asked for while a frame is planned (copyOf) and made together before it is drawn
// (makeWanted): on worker threads when the source texture can be locked (a streaming texture of the
// software renderer), a large copy in bands of rows on several, else by SDL drawing the part into a
// render target. A part is copied the first
// frame it is shown at a size, unless it was shown at another size just before (it grows or
// shrinks: then it is copied once it keeps one size for two frames). Sizes shown before the output
// last changed size do not count for that (outputResized): after a frame size change every part is
// copied at its first frame, not drawn stretched first and copied a frame later. A copy used in one frame
// only is dropped after it; others after kKeepFrames frames unused, so a frame size change (new sizes) leaves
// the old copies to go. Each copy also knows the transparent middle of its part, if it has one (a frame's
// inside), which never needs drawing.
//
// Keyed by the engine texture's serial, so a copy never outlives the picture it was made from in
// meaning. Must not outlive its renderer.
class ScaledCopies {
public:
    struct Copy {
        SDL_Texture* texture = nullptr;
        // The wholly transparent middle of the copy, in its pixels; w == 0 when none.
        SDL_Rect hole{0, 0, 0, 0};
        // The part of the whole stretch the copy holds, in the stretch's pixels: all of it, or
        // the part asked for.
        SDL_Rect part{0, 0, 0, 0};
    };

    // `workers` help make the copies; both must outlive this.
    ScaledCopies(SDL_Renderer* renderer, FrameWorkers& workers);
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;
    ~ScaledCopies();

    // The copy of `source` (texels) of `texture` (the SDL copy of the engine texture `serial`) at
    // `w` x `h`; null when it is not made (yet): then it may be wanted, and made by makeWanted.
    // `findHole` asks for the transparent middle to be found, for parts that may have one. A part
    // shown at its own size needs no copy: for it (`w` x `h` the source's size) only the hole is
    // kept, and the copy's texture is null.
    // `shown`, when given, is the part of the stretch that shows (inside 0..w x 0..h): a copy of that
    // part alone is made when it can be made off the renderer and the same part was shown the frame
    // before or no other part of this stretch was (a part that keeps moving takes the whole copy); a
    // whole copy already made is given in its place.
    const Copy* copyOf(std::uint64_t serial, SDL_Texture* texture, const SDL_Rect& source, int w, int h,
                       bool findHole, const SDL_Rect* shown = nullptr);
    // True when the copy copyOf would give for these is made (nothing is asked for or counted).
    bool isMade(std::uint64_t serial, const SDL_Rect& source, int w, int h,
                const SDL_Rect* shown = nullptr) const;
    // Makes the copies wanted since the last call; true when any was made (copyOf then finds them).
    bool makeWanted();
    // makeWanted in steps, for running its jobs beside other work: prepareWanted gives the number
    // of jobs (a copy or a band of one, largest copies first); lockWanted, on the renderer's thread,
    // makes the copies' textures and locks them, and may run while the jobs do (each job waits for
    // its copy's); runJob(i) may run on any thread (each once, at the same time as others, none
    // after finishWanted); finishWanted, after all, returns what makeWanted does. Nothing else may
    // be called between.
    std::size_t prepareWanted();
    void lockWanted();
    void runJob(std::size_t i);
    // Pixels job i makes.
    long long jobArea(std::size_t i) const;
    bool finishWanted();
    // The output changed size: parts shown until now were shown at the old size, not resized.
    void outputResized() { m_outputFrame = m_frame; }
    // Drops every copy (the renderer lost them, or the textures they were made from); parts are
    // copied again at their next draw, at their first frame.
    void clear();
    // Ends a frame: copies unused for longer than their window go.
    void endFrame();
    static constexpr std::size_t kKeepFrames = 90;
    std::size_t size() const { return m_copies.size(); }
    // Copies held with texels of their own.
    std::size_t textureCount() const;
    // Copies made so far.
    std::size_t getMadeCount() const { return m_made; }

private:
    // Serial, source rect, stretch size, part of the stretch.
    using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, int, int, int, int>;
    struct Entry {
        Copy copy;
        std::size_t lastFrame = 0;
        // Frames it was used in (counted up to 2).
        int uses = 0;
        // Asked for in the frame before the one it was last asked in.
        bool shownJustBefore = false;
        bool made = false;
        bool wanted = false;
        SDL_Texture* source = nullptr;
        bool findHole = false;
    };
    struct Job;
    // Rows [rowBegin, rowEnd) of one job's copy (all of it for a job not made in bands).
    struct Band {
        Job* job = nullptr;
        int rowBegin = 0;
        int rowEnd = 0;
    };
    bool resizedLately(const Key& key) const;
    // The key copyOf (or isMade) takes for a part shown: the whole's or the part's.
    Key keyFor(std::uint64_t serial, SDL_Texture* texture, const SDL_Rect& source, int w, int h,
               const SDL_Rect* shown) const;
    bool makeByRenderer(Entry& entry, const Key& key);
    void prefaultCopies();

    SDL_Renderer* m_renderer;
    FrameWorkers& m_workers;
    std::map<Key, Entry> m_copies;
    std::vector<std::map<Key, Entry>::iterator> m_wanted;
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::vector<Band> m_bands;
    bool m_madeNow = false;
    std::size_t m_frame = 0;
    // The frame the output last changed size in.
    std::size_t m_outputFrame = 0;
    std::size_t m_made = 0;
};

} // namespace stage::backend::sdl
