#pragma once

// What the benchmarks that run the real game share: where the generated assets are, the game started
// headless the way the desktop host starts it (virtual clock, the direct decoder before SDL_image, recording
// audio, software renderer, a host without advertisements, a store in a temporary folder), taps through the
// event dispatcher, heap and RSS readings, and a plain SDL program drawing the same screens.

#include "PlainScreen.hpp"
#include "RatioReporter.hpp"
#include "app/AppDelegate.hpp"
#include "core/RandomSource.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/codec/DirectImageDecoder.hpp"
#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/backend/headless/VirtualClock.hpp"
#include "engine/backend/sdl/HeapPolicy.hpp"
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
#include "services/Services.hpp"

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
#include <optional>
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
        // As the desktop host does at its start.
        stage::backend::sdl::HeapPolicy::keepFreedBlocks();
        char dir[] = "/tmp/spotdiff-bench-XXXXXX";
        if (::mkdtemp(dir)) {
            m_storeDir = dir;
        }
        stage::setLogSink([](std::string_view, std::string_view) {});
        stage::setClock(&m_clock);
        stage::backend::codec::DirectImageDecoder::install(
            std::make_unique<stage::backend::sdl::SdlImageDecoder>());
        startEngine();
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
        m_services.reset();
        m_engine.reset();
        spotdiff::platform::AdHost::install(nullptr);
        m_software.reset();
        stage::setClock(nullptr);
        std::error_code ec;
        if (!m_storeDir.empty()) {
            std::filesystem::remove_all(m_storeDir, ec);
        }
    }

    const std::string& assets() const { return m_assets; }
    // The temporary folder that holds the game's store (in "store"), on the disk a store lives on;
    // removed with the game.
    const std::string& scratchDir() const { return m_storeDir; }

    // The start-up hook, launching, the first loading frame, the loading ticks in two large clock
    // steps, and frames until the main scene has been drawn once. False when it never appears.
    bool launch() {
        Director& director = Director::getInstance();
        director.setFrameSize(kFrame);
        director.setRenderer(m_software.get());
        m_services.emplace();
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

    // Everything launch() built, so that the next launch starts from nothing again: a fresh engine on
    // the same store.
    void tearDown() {
        m_services.reset();
        startEngine();
    }

    // One frame of 1/60 s through the main loop, as the headless host runs it.
    void frame() {
        m_clock.advance(kFrameSeconds);
        if (m_drawEveryFrame) {
            requestRedraw(Director::getInstance());
        }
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

    // Moves the running game to a frame of `pixels` (the software canvas resized, the director's
    // frame changed as a rotated or resized screen changes it).
    void setFrame(Size pixels) {
        std::string error;
        if (!m_software->resize(pixels, error)) {
            std::fprintf(stderr, "software renderer: %s\n", error.c_str());
            std::exit(2);
        }
        Director::getInstance().changeFrameSize(pixels);
    }
    // Whether every frame is drawn even when it shows what the last one showed (for timing frames).
    void setDrawEveryFrame(bool on) { m_drawEveryFrame = on; }

    stage::backend::sdl::SoftwareRenderer& software() { return *m_software; }
    stage::backend::headless::VirtualClock& clock() { return m_clock; }

private:
    // A fresh engine set up as the desktop host sets it up (the old one goes first).
    void startEngine() {
        m_engine.reset();
        m_engine.emplace();
        stage::io::FileUtils::getInstance().setAssetRoot(m_assets);
        stage::io::UserDefault::setStoreDirectory(m_storeDir + "/store");
        stage::audio::AudioEngine::setInstance(std::make_unique<stage::backend::headless::RecordingAudio>());
    }

    std::string m_assets;
    std::string m_storeDir;
    stage::backend::headless::VirtualClock m_clock;
    QuietHost m_host;
    std::unique_ptr<stage::backend::sdl::SoftwareRenderer> m_software;
    std::optional<stage::Engine> m_engine;
    std::optional<spotdiff::Services> m_services;
    bool m_drawEveryFrame = false;

    // A director that skips unchanged frames is told to draw; one that always draws needs nothing.
    template <class D> static void requestRedraw(D& director) {
        if constexpr (requires { director.requestRedraw(); }) {
            director.requestRedraw();
        }
    }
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

// Records the quads of the next `n` frames of `game` (update and the tree walk, no pixels), calling
// `each(i)` before frame i.
template <class Each> PlainSdlScreen::Recording recordFrames(Game& game, int n, Each each) {
    stage::backend::headless::NullRenderer record;
    Director& director = Director::getInstance();
    director.setRenderer(&record);
    PlainSdlScreen::Recording out;
    out.frame = director.getFrameSize();
    out.design = director.getDesignResolutionSize();
    out.viewport = director.getViewport();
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
    director.setRenderer(&game.software());
    return out;
}

} // namespace gamebench
