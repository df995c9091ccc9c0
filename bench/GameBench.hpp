#pragma once

// What the benchmarks that run the real game share: where the generated assets are, the game started
// headless the way the desktop host starts it (virtual clock, the direct decoder before SDL_image, recording
// audio, software renderer, a host without advertisements, a store in a temporary folder), taps through the
// event dispatcher, heap and RSS readings, and a plain SDL program drawing the same screens.

#include "RatioReporter.hpp"
#include "app/AppDelegate.hpp"
#include "core/RandomSource.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/codec/DirectImageDecoder.hpp"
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
#include "platform/AdHost.hpp"
#include "platform/SoundManager.hpp"
#include "play/LevelSprite.hpp"
#include "screens/MainScene.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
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
        stage::backend::codec::DirectImageDecoder::install(
            std::make_unique<stage::backend::sdl::SdlImageDecoder>());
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
    spotdiff::screens::MainScene* mainScene() const {
        stage::scene::Scene* scene = Director::getInstance().getRunningScene();
        if (!scene) {
            return nullptr;
        }
        for (const auto& child : scene->getChildren()) {
            if (auto* main = dynamic_cast<spotdiff::screens::MainScene*>(child.get())) {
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

// The start of a benchmark process that runs the game: the asset root taken from argv, Google
// Benchmark initialised, the game launched to its main scene; exits with 1 when that is not reached.
inline std::unique_ptr<Game> launchedGame(int& argc, char** argv) {
    const std::string assets = assetRoot(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto game = std::make_unique<Game>(assets);
    if (!game->launch()) {
        std::fprintf(stderr, "the game did not reach its main scene\n");
        std::exit(1);
    }
    return game;
}

// Runs the registered benchmarks with the ratio reporter, calls `report` (which prints the ratio
// lines the benchmarks gathered) and shuts Google Benchmark down.
template <class Report> void runBenchmarks(Report report) {
    RatioReporter reporter({});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report();
    benchmark::Shutdown();
}

// The picture sprite shown in a picture box, or null.
inline spotdiff::play::LevelSprite* pictureIn(const stage::scene::Node* box) {
    if (!box) {
        return nullptr;
    }
    for (const auto& child : box->getChildren()) {
        if (auto* sprite = dynamic_cast<spotdiff::play::LevelSprite*>(child.get())) {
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

// The floor of drawing a screen: the same pictures and sprites drawn by a plain SDL program written
// the way a person would, independent of the engine's renderer. Each picture file is loaded with
// IMG_Load and made a texture with SDL_CreateTextureFromSurface (so pictures without alpha are copied,
// as SDL chooses); each sprite is one SDL_RenderCopyF, or SDL_RenderCopyExF when it is rotated or
// mirrored, with its tint and opacity as colour and alpha mods; solid rectangles are
// SDL_RenderFillRectF; clips are SDL_RenderSetClipRect. The scene itself (which sprite, where, how
// big, at what angle) is read from frames the game drew into a null renderer, since the point is the
// cost of drawing it, not of deciding what to draw. Software renderer, a surface of the frame's size.
class NaturalSdlScreen {
public:
    using Frame = std::vector<stage::backend::headless::NullRenderer::DrawnQuad>;
    struct Recording {
        std::vector<Frame> frames;
        // Every texture the frames draw, held so that none goes while the record is in use.
        std::vector<RefPtr<stage::render::Texture>> textures;
    };

    explicit NaturalSdlScreen(const Recording& recording) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kFrame.width),
                                                       static_cast<int>(kFrame.height), 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
        m_sdl.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
        for (const Frame& frame : recording.frames) {
            m_frames.push_back(build(frame));
        }
    }
    NaturalSdlScreen(const NaturalSdlScreen&) = delete;
    NaturalSdlScreen& operator=(const NaturalSdlScreen&) = delete;
    ~NaturalSdlScreen() {
        for (auto& [path, picture] : m_pictures) {
            if (picture.texture) {
                SDL_DestroyTexture(picture.texture);
            }
        }
    }

    void draw(std::size_t frameIndex) {
        SDL_Renderer* r = m_sdl.get();
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const SDL_Rect* clip = nullptr;
        for (const Sprite& s : m_frames[frameIndex % m_frames.size()]) {
            if (s.clip != clip) {
                clip = s.clip;
                SDL_RenderSetClipRect(r, clip);
            }
            if (!s.picture) {
                SDL_SetRenderDrawBlendMode(r, s.alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, s.tint.r, s.tint.g, s.tint.b, s.alpha);
                SDL_RenderFillRectF(r, &s.dest);
                continue;
            }
            SDL_Texture* t = s.picture->texture;
            SDL_SetTextureColorMod(t, s.tint.r, s.tint.g, s.tint.b);
            SDL_SetTextureAlphaMod(t, s.alpha);
            // A picture without alpha is copied, unless it is being faded.
            SDL_SetTextureBlendMode(t, s.picture->hasAlpha || s.alpha < 255 ? SDL_BLENDMODE_BLEND
                                                                            : SDL_BLENDMODE_NONE);
            if (s.angle == 0.0 && s.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(r, t, &s.source, &s.dest);
            } else {
                SDL_RenderCopyExF(r, t, &s.source, &s.dest, s.angle, nullptr, s.flip);
            }
        }
        SDL_RenderFlush(r);
    }

    std::size_t frameCount() const { return m_frames.size(); }
    double meanSprites() const {
        std::size_t n = 0;
        for (const auto& f : m_frames) {
            n += f.size();
        }
        return m_frames.empty() ? 0 : static_cast<double>(n) / static_cast<double>(m_frames.size());
    }
    SDL_Surface* surface() const { return m_surface.get(); }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool hasAlpha = false;
    };
    struct Sprite {
        const Picture* picture = nullptr;
        SDL_Rect source{0, 0, 0, 0};
        SDL_FRect dest{0, 0, 0, 0};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        stage::Color3B tint;
        std::uint8_t alpha = 255;
        const SDL_Rect* clip = nullptr;
    };

    const Picture* picture(const stage::render::Texture& texture) {
        auto it = m_pictures.find(texture.path());
        if (it != m_pictures.end()) {
            return &it->second;
        }
        Picture p;
        if (SDL_Surface* loaded = IMG_Load(texture.path().c_str())) {
            p.hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) != SDL_FALSE;
            p.texture = SDL_CreateTextureFromSurface(m_sdl.get(), loaded);
            SDL_FreeSurface(loaded);
        } else {
            std::fprintf(stderr, "IMG_Load %s: %s\n", texture.path().c_str(), IMG_GetError());
        }
        return &m_pictures.emplace(texture.path(), p).first->second;
    }

    const SDL_Rect* clipOf(const std::vector<stage::Rect>& clips) {
        if (clips.empty()) {
            return nullptr;
        }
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
        for (const auto& kept : m_clips) {
            if (SDL_RectEquals(kept.get(), &out)) {
                return kept.get();
            }
        }
        m_clips.push_back(std::make_unique<SDL_Rect>(out));
        return m_clips.back().get();
    }

    std::vector<Sprite> build(const Frame& frame) {
        std::vector<Sprite> sprites;
        for (const auto& drawn : frame) {
            const auto& q = drawn.quad;
            if (q.color.a == 0) {
                continue;
            }
            Sprite s;
            s.clip = clipOf(drawn.clips);
            if (s.clip && (s.clip->w <= 0 || s.clip->h <= 0)) {
                continue;
            }
            if (q.texture) {
                s.picture = picture(*q.texture);
                if (!s.picture->texture) {
                    continue;
                }
                s.source = {static_cast<int>(std::lround(q.source.minX())),
                            static_cast<int>(std::lround(q.source.minY())),
                            static_cast<int>(std::lround(q.source.size.width)),
                            static_cast<int>(std::lround(q.source.size.height))};
            }
            // The sprite's corners on screen (y down): top-left, top-right, bottom-left.
            auto screen = [&](Vec2 local) {
                const Vec2 p = q.transform.apply(local);
                return Vec2{p.x, kFrame.height - p.y};
            };
            const Vec2 tl = screen({0, q.size.height});
            const Vec2 tr = screen({q.size.width, q.size.height});
            const Vec2 bl = screen({0, 0});
            Vec2 across{tr.x - tl.x, tr.y - tl.y};
            const Vec2 down{bl.x - tl.x, bl.y - tl.y};
            if (across.x * down.y - across.y * down.x < 0) {
                s.flip = SDL_FLIP_HORIZONTAL;
                across = {-across.x, -across.y};
            }
            const float w = std::hypot(across.x, across.y);
            const float h = std::hypot(down.x, down.y);
            const Vec2 centre{tl.x + (tr.x - tl.x + down.x) * 0.5f, tl.y + (tr.y - tl.y + down.y) * 0.5f};
            s.dest = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
            const double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
            s.angle = std::abs(angle) < 1e-3 ? 0.0 : angle;
            s.tint = {q.color.r, q.color.g, q.color.b};
            s.alpha = q.color.a;
            sprites.push_back(s);
        }
        return sprites;
    }

    stage::backend::sdl::SurfacePtr m_surface;
    stage::backend::sdl::RendererPtr m_sdl;
    std::map<std::string, Picture> m_pictures;
    std::vector<std::unique_ptr<SDL_Rect>> m_clips;
    std::vector<std::vector<Sprite>> m_frames;
};

// Records the quads of the next `n` frames of `game` (update and the tree walk, no pixels), calling
// `each(i)` before frame i.
template <class Each> NaturalSdlScreen::Recording recordFrames(Game& game, int n, Each each) {
    stage::backend::headless::NullRenderer record;
    Director::getInstance().setRenderer(&record);
    NaturalSdlScreen::Recording out;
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
