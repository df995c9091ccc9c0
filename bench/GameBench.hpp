#pragma once

// What the benchmarks that run the real game share: where the generated assets are, the game started
// headless the way the desktop host starts it (virtual clock, SDL_image decoder, recording audio,
// software renderer, a host without advertisements, a store in a temporary folder), taps through the
// event dispatcher, heap and RSS readings, and a bare SDL replay of recorded quads.

#include "RatioReporter.hpp"
#include "app/AppDelegate.hpp"
#include "app/MainScene.hpp"
#include "core/RandomSource.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/backend/headless/VirtualClock.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/backend/sdl/SoftwareRenderer.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Application.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "game/LevelSprite.hpp"
#include "platform/AdHost.hpp"
#include "platform/SoundManager.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gamebench {

using stage::RefPtr;
using stage::Size;
using stage::Vec2;
using stage::scene::Director;

// A phone frame: the design size exactly, so design points are pixels.
constexpr Size kFrame{750, 1334};
constexpr double kFrameSeconds = 1.0 / 60.0;

// The asset root: "--assets PATH" or "--assets=PATH" (removed from argv), else <exe>/../assets.
inline std::string assetRoot(int& argc, char** argv) {
    std::string root;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg.rfind("--assets=", 0) == 0) {
            root = arg.substr(9);
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    if (root.empty()) {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
        root = (exe.parent_path() / ".." / "assets").lexically_normal().string();
    }
    if (!std::filesystem::is_directory(root + "/pic")) {
        std::fprintf(stderr, "no generated assets under %s (build the tree, or pass --assets)\n",
                     root.c_str());
        std::exit(2);
    }
    return root;
}

// The host activity's side in a benchmark: nothing to show, no video to offer.
class QuietHost final : public spotdiff::platform::AdHost {
public:
    void showInterAd() override {}
    bool isShowSelfAd() override { return false; }
    bool hasVideoAd() override { return false; }
    void playVideoAd() override {}
};

// Heap bytes in use (arena and mmapped blocks), from mallinfo2.
inline std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A "Vm...:" line of /proc/self/status, in bytes.
inline std::size_t statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
            return std::strtoull(line.c_str() + n + 1, nullptr, 10) * 1024;
        }
    }
    return 0;
}

// Sets the peak RSS (VmHWM) back to the current RSS; false where the kernel does not allow it.
inline bool resetPeakRss() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

// The real game, started headless. One per process.
class Game {
public:
    explicit Game(std::string assets) : m_assets(std::move(assets)) {
        char dir[] = "/tmp/spotdiff-bench-XXXXXX";
        if (::mkdtemp(dir)) {
            m_storeDir = dir;
        }
        stage::setLogSink([](std::string_view, std::string_view) {});
        stage::setClock(&m_clock);
        stage::io::FileUtils::getInstance().setAssetRoot(m_assets);
        stage::backend::sdl::SdlImageDecoder::install();
        stage::io::UserDefault::setStoreDirectory(m_storeDir + "/store");
        stage::audio::AudioEngine::setInstance(std::make_unique<stage::backend::headless::RecordingAudio>());
        spotdiff::platform::AdHost::install(&m_host);
        // Fixed picture draws: every run of a benchmark sees the same pairs.
        spotdiff::core::RandomSource::setFixedSeed(20240611);
        std::string error;
        m_software = stage::backend::sdl::SoftwareRenderer::create(kFrame, error);
        if (!m_software) {
            std::fprintf(stderr, "software renderer: %s\n", error.c_str());
            std::exit(2);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() {
        tearDown();
        spotdiff::platform::AdHost::install(nullptr);
        stage::audio::AudioEngine::setInstance(nullptr);
        m_software.reset();
        stage::setClock(nullptr);
        std::error_code ec;
        if (!m_storeDir.empty()) {
            std::filesystem::remove_all(m_storeDir, ec);
        }
    }

    const std::string& assets() const { return m_assets; }

    // The start-up hook, launching, the first loading frame, the loading ticks in two large clock
    // steps, and frames until the main scene has been drawn once. False when it never appears.
    bool launch() {
        Director& director = Director::getInstance();
        director.setFrameSize(kFrame);
        director.setRenderer(m_software.get());
        spotdiff::app::startup();
        stage::scene::Application* app = stage::scene::Application::getInstance();
        if (!app || !app->applicationDidFinishLaunching()) {
            return false;
        }
        frame();
        for (int i = 0; i < 8 && !mainScene(); ++i) {
            // The loading bar's 40 ticks of 0.1 s, 20 per step (the scheduler fires at most 30 a step).
            m_clock.advance(2.0);
            director.mainLoop();
        }
        return mainScene() != nullptr;
    }

    // Everything launch() built, so that the next launch starts from nothing again.
    void tearDown() {
        Director::getInstance().setRenderer(nullptr);
        Director::destroyInstance();
        stage::render::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::render::TextureCache::getInstance().removeAllTextures();
        spotdiff::platform::SoundManager::destroyInstance();
        spotdiff::data::GameData::destroyInstance();
        spotdiff::data::LevelData::getInstance()->clear();
        stage::io::UserDefault::purge();
    }

    // One frame of 1/60 s through the main loop, as the headless host runs it.
    void frame() {
        m_clock.advance(kFrameSeconds);
        Director::getInstance().mainLoop();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // The running main scene, or null while loading.
    spotdiff::app::MainScene* mainScene() const {
        stage::scene::Scene* scene = Director::getInstance().getRunningScene();
        if (!scene) {
            return nullptr;
        }
        for (const auto& child : scene->getChildren()) {
            if (auto* main = dynamic_cast<spotdiff::app::MainScene*>(child.get())) {
                return main;
            }
        }
        return nullptr;
    }

    // A touch that begins and ends at a window point.
    static void tap(Vec2 at) {
        auto& dispatcher = Director::getInstance().getEventDispatcher();
        dispatcher.touchBegan(1, at);
        dispatcher.touchEnded(1, at);
    }
    static void tapNode(const stage::scene::Node* node) {
        if (node) {
            tap(node->convertToWorldSpaceAR({0.f, 0.f}));
        }
    }

    stage::backend::sdl::SoftwareRenderer& software() { return *m_software; }
    stage::backend::headless::VirtualClock& clock() { return m_clock; }

private:
    std::string m_assets;
    std::string m_storeDir;
    stage::backend::headless::VirtualClock m_clock;
    QuietHost m_host;
    std::unique_ptr<stage::backend::sdl::SoftwareRenderer> m_software;
};

// The picture sprite shown in a picture box, or null.
inline spotdiff::game::LevelSprite* pictureIn(const stage::scene::Node* box) {
    if (!box) {
        return nullptr;
    }
    for (const auto& child : box->getChildren()) {
        if (auto* sprite = dynamic_cast<spotdiff::game::LevelSprite*>(child.get())) {
            return sprite;
        }
    }
    return nullptr;
}

// The difference positions of picture `picId` in the packaged level table.
inline std::vector<Vec2> tablePositions(int picId) {
    for (const auto& record : spotdiff::data::LevelData::getInstance()->getLevelData()) {
        if (record->m_picId == picId) {
            return record->m_positions;
        }
    }
    return {};
}

// Recorded frames of quads drawn again with nothing but SDL: the textures uploaded once, the
// vertices made once, consecutive quads of one texture and one clip in one SDL_RenderGeometry call,
// on a software renderer into a surface of the frame's size. The floor of drawing those frames.
class BareReplay {
public:
    using Frame = std::vector<stage::backend::headless::NullRenderer::DrawnQuad>;
    struct Recording {
        std::vector<Frame> frames;
        // Every texture the frames draw, held so that none goes while the record is in use.
        std::vector<RefPtr<stage::render::Texture>> textures;
    };

    explicit BareReplay(const Recording& recording) : m_kept(recording.textures) {
        m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kFrame.width),
                                                       static_cast<int>(kFrame.height), 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
        m_sdl.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
        for (const Frame& frame : recording.frames) {
            m_frames.push_back(build(frame));
        }
    }
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;
    ~BareReplay() {
        for (auto& [texture, copy] : m_uploaded) {
            if (copy) {
                SDL_DestroyTexture(copy);
            }
        }
    }

    void draw(std::size_t frameIndex) {
        SDL_Renderer* r = m_sdl.get();
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (const Batch& b : m_frames[frameIndex % m_frames.size()]) {
            SDL_RenderSetClipRect(r, b.clipped ? &b.clip : nullptr);
            SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
        }
        SDL_RenderFlush(r);
    }

    std::size_t frameCount() const { return m_frames.size(); }
    double meanQuads() const { return m_frames.empty() ? 0 : static_cast<double>(m_quads) / m_frames.size(); }
    double meanCalls() const {
        std::size_t calls = 0;
        for (const auto& f : m_frames) {
            calls += f.size();
        }
        return m_frames.empty() ? 0 : static_cast<double>(calls) / m_frames.size();
    }
    SDL_Surface* surface() const { return m_surface.get(); }

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    SDL_Texture* upload(const stage::render::Texture* texture) {
        if (!texture) {
            return nullptr;
        }
        auto it = m_uploaded.find(texture);
        if (it != m_uploaded.end()) {
            return it->second;
        }
        SDL_Texture* copy = SDL_CreateTexture(m_sdl.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              texture->width(), texture->height());
        if (copy) {
            SDL_UpdateTexture(copy, nullptr, texture->pixels().data(), texture->pitch());
            SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
        }
        m_uploaded.emplace(texture, copy);
        return copy;
    }

    static SDL_Rect clipOf(const std::vector<stage::Rect>& clips) {
        SDL_Rect out{0, 0, static_cast<int>(kFrame.width), static_cast<int>(kFrame.height)};
        for (const stage::Rect& c : clips) {
            const SDL_Rect r{static_cast<int>(std::lround(c.minX())),
                             static_cast<int>(std::lround(kFrame.height - c.maxY())),
                             static_cast<int>(std::lround(c.size.width)),
                             static_cast<int>(std::lround(c.size.height))};
            SDL_Rect both{0, 0, 0, 0};
            if (SDL_IntersectRect(&out, &r, &both) == SDL_FALSE) {
                both = {0, 0, 0, 0};
            }
            out = both;
        }
        return out;
    }

    std::vector<Batch> build(const Frame& frame) {
        std::vector<Batch> batches;
        for (const auto& drawn : frame) {
            const auto& q = drawn.quad;
            if (q.color.a == 0) {
                continue;
            }
            SDL_Texture* t = upload(q.texture);
            if (q.texture && !t) {
                continue;
            }
            const bool clipped = !drawn.clips.empty();
            const SDL_Rect clip = clipped ? clipOf(drawn.clips) : SDL_Rect{0, 0, 0, 0};
            if (clipped && (clip.w <= 0 || clip.h <= 0)) {
                // Clipped away entirely: the engine's renderer drops these too.
                continue;
            }
            if (batches.empty() || batches.back().texture != t || batches.back().clipped != clipped ||
                (clipped && !SDL_RectEquals(&batches.back().clip, &clip))) {
                batches.push_back({t, clipped, clip, {}, {}});
            }
            Batch& b = batches.back();
            const float tw = q.texture ? static_cast<float>(q.texture->width()) : 1.f;
            const float th = q.texture ? static_cast<float>(q.texture->height()) : 1.f;
            const float l = q.texture ? q.source.minX() / tw : 0.f;
            const float r = q.texture ? q.source.maxX() / tw : 0.f;
            const float top = q.texture ? q.source.minY() / th : 0.f;
            const float bottom = q.texture ? q.source.maxY() / th : 0.f;
            const Vec2 corners[4] = {
                {0, q.size.height}, {q.size.width, q.size.height}, {q.size.width, 0}, {0, 0}};
            const SDL_FPoint uv[4] = {{l, top}, {r, top}, {r, bottom}, {l, bottom}};
            const int base = static_cast<int>(b.vertices.size());
            for (int i = 0; i < 4; ++i) {
                const Vec2 p = q.transform.apply(corners[i]);
                b.vertices.push_back(
                    {{p.x, kFrame.height - p.y}, {q.color.r, q.color.g, q.color.b, q.color.a}, uv[i]});
            }
            for (int i : {0, 1, 2, 0, 2, 3}) {
                b.indices.push_back(base + i);
            }
            ++m_quads;
        }
        return batches;
    }

    stage::backend::sdl::SurfacePtr m_surface;
    stage::backend::sdl::RendererPtr m_sdl;
    std::map<const stage::render::Texture*, SDL_Texture*> m_uploaded;
    std::vector<RefPtr<stage::render::Texture>> m_kept;
    std::vector<std::vector<Batch>> m_frames;
    std::size_t m_quads = 0;
};

// Records the quads of the next `n` frames of `game` (update and the tree walk, no pixels), calling
// `each(i)` before frame i.
template <class Each> BareReplay::Recording recordFrames(Game& game, int n, Each each) {
    stage::backend::headless::NullRenderer record;
    Director::getInstance().setRenderer(&record);
    BareReplay::Recording out;
    std::map<const stage::render::Texture*, bool> seen;
    for (int i = 0; i < n; ++i) {
        each(i);
        game.frame();
        out.frames.push_back(record.quads());
        for (const auto& drawn : record.quads()) {
            if (drawn.quad.texture && !seen[drawn.quad.texture]) {
                seen[drawn.quad.texture] = true;
                out.textures.emplace_back(const_cast<stage::render::Texture*>(drawn.quad.texture));
            }
        }
    }
    Director::getInstance().setRenderer(&game.software());
    return out;
}

} // namespace gamebench
