#include "engine/backend/sdl/ScaledCopies.hpp"

#include "engine/backend/sdl/HeapPolicy.hpp"
#include "engine/backend/sdl/LinearScaler.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace stage::backend::sdl {
namespace {

// Pixels of copies below which they are made on the calling thread alone.
constexpr long long kParallelArea = 512 * 512;
// Copies' textures smaller than this together are not worth faulting in beforehand.
constexpr std::size_t kPrefaultBytes = 4u << 20;
// Pixels of a band of rows of a copy: small enough that the bands of the largest copy (the
// background, 3.6 M pixels on a tall phone) share out over the threads evenly.
constexpr long long kBandArea = 128 * 1024;

// The largest rectangle of alpha 0 grown from the middle of 32-bit texels whose alpha is their
// fourth byte (RGBA or BGRA), `w` x `h` at `pitch` bytes a row; none when the middle is not clear or
// the clear part is under a quarter of the whole (a gap between letters is not worth cutting around).
SDL_Rect clearMiddle(const std::uint8_t* px, int pitch, int w, int h) {
    auto clear = [&](int x, int y) {
        return px[static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * 4 + 3] == 0;
    };
    int x0 = w / 2, x1 = x0 + 1, y0 = h / 2, y1 = y0 + 1;
    if (w < 16 || h < 16 || !clear(x0, y0)) {
        return {0, 0, 0, 0};
    }
    auto columnClear = [&](int x) {
        for (int y = y0; y < y1; ++y) {
            if (!clear(x, y)) {
                return false;
            }
        }
        return true;
    };
    auto rowClear = [&](int y) {
        for (int x = x0; x < x1; ++x) {
            if (!clear(x, y)) {
                return false;
            }
        }
        return true;
    };
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && columnClear(x0 - 1)) {
            --x0;
            grew = true;
        }
        if (x1 < w && columnClear(x1)) {
            ++x1;
            grew = true;
        }
        if (y0 > 0 && rowClear(y0 - 1)) {
            --y0;
            grew = true;
        }
        if (y1 < h && rowClear(y1)) {
            ++y1;
            grew = true;
        }
    }
    if ((x1 - x0) * (y1 - y0) < w * h / 4) {
        return {0, 0, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

template <typename Key> SDL_Rect sourceOf(const Key& key) {
    return {std::get<1>(key), std::get<2>(key), std::get<3>(key), std::get<4>(key)};
}

template <typename Key> SDL_Rect partOf(const Key& key) {
    return {std::get<7>(key), std::get<8>(key), std::get<9>(key), std::get<10>(key)};
}

} // namespace

// One copy made off the renderer: the locked source texture stretched into the locked copy, in
// bands of rows that may be made on different threads (or, for a part shown at its own size, only
// looked at for its hole). The textures are locked (and the copy made) by lock() on the renderer's
// thread, which bands wait for; the band that finishes the copy finds its hole.
struct ScaledCopies::Job {
    Entry* entry = nullptr;
    SDL_Rect source{0, 0, 0, 0};
    // The copy's size: the part's of the stretch it holds.
    int w = 0;
    int h = 0;
    // The whole stretch's size.
    int stretchW = 0;
    int stretchH = 0;
    Uint32 format = 0;
    int textureW = 0;
    int textureH = 0;
    bool sourceLocked = false;
    SurfacePtr from;
    // Null for a part shown at its own size.
    SurfacePtr to;
    SDL_Texture* copy = nullptr;
    // Null where SDL's stretch is made whole instead (its rounding not known).
    std::optional<LinearScaler> scaler;
    std::atomic<int> bandsLeft{1};
    std::atomic<bool> failed{false};
    std::atomic<bool> ready{false};

    bool sameSize() const { return source.w == stretchW && source.h == stretchH; }
    long long area() const { return static_cast<long long>(w) * h; }

    void lock(SDL_Renderer* renderer) {
        void* pixels = nullptr;
        int pitch = 0;
        sourceLocked = SDL_LockTexture(entry->source, nullptr, &pixels, &pitch) == 0;
        if (sourceLocked) {
            from.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, textureW, textureH, 32, pitch, format));
        }
        if (from && !sameSize()) {
            copy = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* out = nullptr;
            int outPitch = 0;
            if (copy && SDL_LockTexture(copy, nullptr, &out, &outPitch) == 0) {
                to.reset(SDL_CreateRGBSurfaceWithFormatFrom(out, w, h, 32, outPitch, format));
            }
        }
        failed = !from || (!sameSize() && !to);
        ready = true;
        ready.notify_all();
    }

    void run(int rowBegin, int rowEnd) {
        ready.wait(false);
        if (failed) {
            return;
        }
        if (to && scaler) {
            const auto* px = static_cast<const std::uint8_t*>(from->pixels) +
                             static_cast<std::ptrdiff_t>(source.y) * from->pitch +
                             static_cast<std::ptrdiff_t>(source.x) * 4;
            scaler->scaleRows(px, from->pitch, static_cast<std::uint8_t*>(to->pixels), to->pitch, rowBegin,
                              rowEnd);
        } else if (to && SDL_SoftStretchLinear(from.get(), &source, to.get(), nullptr) != 0) {
            failed = true;
        }
        if (bandsLeft.fetch_sub(1) != 1 || failed || !entry->findHole) {
            return;
        }
        const SDL_Surface* s = to ? to.get() : from.get();
        const int x = to ? 0 : source.x;
        const int y = to ? 0 : source.y;
        const auto* px = static_cast<const std::uint8_t*>(s->pixels) +
                         static_cast<std::ptrdiff_t>(y) * s->pitch + static_cast<std::ptrdiff_t>(x) * 4;
        entry->copy.hole = clearMiddle(px, s->pitch, to ? s->w : source.w, to ? s->h : source.h);
    }
};

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, FrameWorkers& workers)
    : m_renderer(renderer), m_workers(workers) {
    // SDL finds the CPU's features once, lazily, and the scaler its rounding: here, before any
    // worker stretches.
    SDL_HasSSE2();
    SDL_HasNEON();
    LinearScaler::sdlRounding();
}

ScaledCopies::~ScaledCopies() {
    clear();
}

bool ScaledCopies::resizedLately(const Key& key) const {
    const auto& [serial, x, y, w, h, cw, ch, px, py, pw, ph] = key;
    for (auto it = m_copies.lower_bound(
             Key{serial, x, y, w, h, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
         it != m_copies.end() && std::get<0>(it->first) == serial && std::get<1>(it->first) == x &&
         std::get<2>(it->first) == y && std::get<3>(it->first) == w && std::get<4>(it->first) == h;
         ++it) {
        // Another part of the same stretch is not another size.
        const bool otherSize = std::get<5>(it->first) != cw || std::get<6>(it->first) != ch;
        if (otherSize && it->second.lastFrame + 1 >= m_frame && it->second.lastFrame >= m_outputFrame) {
            return true;
        }
    }
    return false;
}

ScaledCopies::Key ScaledCopies::keyFor(std::uint64_t serial, SDL_Texture* texture, const SDL_Rect& source,
                                       int w, int h, const SDL_Rect* shown) const {
    const Key whole{serial, source.x, source.y, source.w, source.h, w, h, 0, 0, w, h};
    if (!shown || (shown->x == 0 && shown->y == 0 && shown->w == w && shown->h == h) || shown->w <= 0 ||
        shown->h <= 0 || (source.w == w && source.h == h)) {
        return whole;
    }
    if (const auto it = m_copies.find(whole); it != m_copies.end() && it->second.made) {
        return whole;
    }
    // Parts are made by the scaler alone: off a texture the workers can read, at sizes it takes.
    int access = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || !LinearScaler::sdlRounding() ||
        std::max({source.w, source.h, w, h}) > 0xFFFF) {
        return whole;
    }
    const Key part{serial, source.x, source.y, source.w, source.h, w,
                   h,      shown->x, shown->y, shown->w, shown->h};
    // Another part of this stretch shown lately: the sprite moves, and one whole copy serves every
    // frame of it.
    for (auto it = m_copies.lower_bound(
             Key{serial, source.x, source.y, source.w, source.h, w, h, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
         it != m_copies.end() && std::get<0>(it->first) == serial && sourceOf(it->first).x == source.x &&
         sourceOf(it->first).y == source.y && sourceOf(it->first).w == source.w &&
         sourceOf(it->first).h == source.h && std::get<5>(it->first) == w && std::get<6>(it->first) == h;
         ++it) {
        if (it->first != part && it->first != whole && it->second.lastFrame + 1 >= m_frame) {
            return whole;
        }
    }
    return part;
}

bool ScaledCopies::isMade(std::uint64_t serial, const SDL_Rect& source, int w, int h,
                          const SDL_Rect* shown) const {
    const auto it = m_copies.find(keyFor(serial, nullptr, source, w, h, nullptr));
    if (it != m_copies.end() && it->second.made) {
        return true;
    }
    if (!shown) {
        return false;
    }
    const auto part = m_copies.find(
        Key{serial, source.x, source.y, source.w, source.h, w, h, shown->x, shown->y, shown->w, shown->h});
    return part != m_copies.end() && part->second.made;
}

const ScaledCopies::Copy* ScaledCopies::copyOf(std::uint64_t serial, SDL_Texture* texture,
                                               const SDL_Rect& source, int w, int h, bool findHole,
                                               const SDL_Rect* shown) {
    const Key key = keyFor(serial, texture, source, w, h, shown);
    auto [it, added] = m_copies.try_emplace(key);
    Entry& entry = it->second;
    // A frame may ask more than once: only its first ask counts.
    if (added || entry.lastFrame != m_frame) {
        entry.shownJustBefore = !added && entry.lastFrame + 1 == m_frame;
        entry.uses = std::min(entry.uses + 1, 2);
        entry.lastFrame = m_frame;
    }
    if (!entry.made && !entry.wanted && (entry.shownJustBefore || !resizedLately(key))) {
        entry.wanted = true;
        entry.source = texture;
        entry.findHole = findHole;
        entry.copy.part = partOf(key);
        m_wanted.push_back(it);
    }
    return entry.made ? &entry.copy : nullptr;
}

bool ScaledCopies::makeByRenderer(Entry& entry, const Key& key) {
    const SDL_Rect source = sourceOf(key);
    const int w = std::get<5>(key);
    const int h = std::get<6>(key);
    SDL_Texture* texture = entry.source;
    if (partOf(key).w != w || partOf(key).h != h) {
        return false;
    }
    // The copy keeps the source's layout: blending it takes the same blitter as blending SDL's own
    // scaled intermediate, which has the source's layout too.
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) {
        return false;
    }
    SDL_Texture* copy = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    bool ok = SDL_SetRenderTarget(m_renderer, copy) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ok = SDL_RenderCopy(m_renderer, texture, &source, nullptr) == 0;
        if (ok && entry.findHole) {
            std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0) {
                entry.copy.hole = clearMiddle(px.data(), w * 4, w, h);
            }
        }
        SDL_RenderFlush(m_renderer);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
    }
    SDL_SetRenderTarget(m_renderer, target);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return false;
    }
    if (source.w == w && source.h == h) {
        // Only the hole was wanted.
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    entry.copy.texture = copy;
    return true;
}

std::size_t ScaledCopies::prepareWanted() {
    m_jobs.clear();
    m_bands.clear();
    m_madeNow = !m_wanted.empty();
    const std::optional<LinearScaler::Rounding> rounding = LinearScaler::sdlRounding();
    for (auto it : m_wanted) {
        Entry& entry = it->second;
        entry.wanted = false;
        // A copy that cannot be made is not tried again while the part is in use.
        entry.made = true;
        ++m_made;
        auto job = std::make_unique<Job>();
        job->entry = &entry;
        job->source = sourceOf(it->first);
        const SDL_Rect part = partOf(it->first);
        job->stretchW = std::get<5>(it->first);
        job->stretchH = std::get<6>(it->first);
        job->w = part.w;
        job->h = part.h;
        if (job->sameSize() && !entry.findHole) {
            continue;
        }
        int access = 0;
        if (SDL_QueryTexture(entry.source, &job->format, &access, &job->textureW, &job->textureH) != 0 ||
            access != SDL_TEXTUREACCESS_STREAMING) {
            makeByRenderer(entry, it->first);
            continue;
        }
        // SDL's stretch refuses sizes past 16 bits; so does the copy then.
        if (!job->sameSize() && rounding &&
            std::max({job->source.w, job->source.h, job->w, job->h}) <= 0xFFFF) {
            job->scaler.emplace(job->source.w, job->source.h, job->stretchW, job->stretchH, part.x, part.y,
                                part.w, part.h, *rounding);
        } else if (job->w != job->stretchW || job->h != job->stretchH) {
            // SDL's stretch makes wholes only.
            continue;
        }
        m_jobs.push_back(std::move(job));
    }
    m_wanted.clear();

    // Largest first, so the threads finish together; a large copy in bands of rows, so that it
    // does not keep one thread busy while the others wait.
    std::sort(m_jobs.begin(), m_jobs.end(),
              [](const auto& a, const auto& b) { return a->area() > b->area(); });
    prefaultCopies();
    for (const auto& job : m_jobs) {
        const int rows = job->sameSize() ? 0 : job->h;
        const long long bands = job->scaler ? std::clamp<long long>(job->area() / kBandArea, 1, rows) : 1;
        job->bandsLeft = static_cast<int>(bands);
        for (long long i = 0; i < bands; ++i) {
            m_bands.push_back(
                {job.get(), static_cast<int>(rows * i / bands), static_cast<int>(rows * (i + 1) / bands)});
        }
    }
    return m_bands.size();
}

void ScaledCopies::prefaultCopies() {
    // The copies' textures are allocated and cleared by SDL on the renderer's thread: in memory the
    // process never touched, that is a page fault every 4 KB on that thread alone. Faulted in here
    // on every thread, the same memory is then merely cleared.
    std::vector<std::size_t> sizes;
    std::size_t total = 0;
    for (const auto& job : m_jobs) {
        if (!job->sameSize()) {
            // SDL's pixels, and a little for its alignment.
            sizes.push_back(static_cast<std::size_t>(job->area()) * 4 + 128);
            total += sizes.back();
        }
    }
    if (total >= kPrefaultBytes) {
        HeapPolicy::prefault(sizes, [this](std::size_t count, const auto& job) {
            m_workers.run(count, [&job](std::size_t i) { job(i); });
        });
    }
}

void ScaledCopies::lockWanted() {
    // Largest first, as the bands come: the helpers start on the first copy while the rest are made.
    for (const auto& job : m_jobs) {
        job->lock(m_renderer);
    }
}

void ScaledCopies::runJob(std::size_t i) {
    const Band& band = m_bands[i];
    band.job->run(band.rowBegin, band.rowEnd);
}

long long ScaledCopies::jobArea(std::size_t i) const {
    const Band& band = m_bands[i];
    return band.job->sameSize() ? 0 : static_cast<long long>(band.job->w) * (band.rowEnd - band.rowBegin);
}

bool ScaledCopies::finishWanted() {
    for (const auto& job : m_jobs) {
        job->from.reset();
        job->to.reset();
        if (job->sourceLocked) {
            SDL_UnlockTexture(job->entry->source);
        }
        if (job->copy) {
            SDL_UnlockTexture(job->copy);
            if (!job->failed) {
                SDL_SetTextureScaleMode(job->copy, SDL_ScaleModeLinear);
                job->entry->copy.texture = job->copy;
            } else {
                SDL_DestroyTexture(job->copy);
            }
        }
    }
    m_jobs.clear();
    m_bands.clear();
    return std::exchange(m_madeNow, false);
}

bool ScaledCopies::makeWanted() {
    const std::size_t count = prepareWanted();
    long long area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        area += jobArea(i);
    }
    // Small parts are quicker made here than handed to threads that must first wake.
    if (area < kParallelArea) {
        lockWanted();
        for (std::size_t i = 0; i < count; ++i) {
            runJob(i);
        }
    } else {
        m_workers.run(
            count, [this](std::size_t i) { runJob(i); }, [this] { lockWanted(); });
    }
    return finishWanted();
}

std::size_t ScaledCopies::textureCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_copies.begin(), m_copies.end(), [](const auto& kv) { return kv.second.copy.texture != nullptr; }));
}

void ScaledCopies::clear() {
    for (auto& [key, entry] : m_copies) {
        if (entry.copy.texture) {
            SDL_DestroyTexture(entry.copy.texture);
        }
    }
    m_copies.clear();
    m_wanted.clear();
    outputResized();
}

void ScaledCopies::endFrame() {
    ++m_frame;
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        const Entry& e = it->second;
        // Not drawn in the frame just ended, and either idle too long or made for one frame only
        // (a part that changed size again right after).
        const bool idle = m_frame - e.lastFrame > kKeepFrames;
        const bool once = e.copy.texture && e.uses < 2 && e.lastFrame + 1 < m_frame;
        if (idle || once) {
            if (e.copy.texture) {
                SDL_DestroyTexture(e.copy.texture);
            }
            it = m_copies.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace stage::backend::sdl
