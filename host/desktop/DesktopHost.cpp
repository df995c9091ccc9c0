/*
 * Turns parsed options into a running game and an exit code. run() first tries for a window,
 * because the outcome can switch the options to headless, and installServices and the choice of
 * loop both depend on that. A run then holds either m_window or the pair m_clock and m_software,
 * and the loops dereference whichever they need without checking. A scripted run also has m_json
 * and m_automationHost, both made in installAdHost and used again in runScript. Raw pointers to
 * several of these objects are handed to process-wide setters, so the destructor takes them back
 * in a fixed order.
 */
#include "host/desktop/DesktopHost.hpp"

#include "core/RandomSource.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/codec/DirectImageDecoder.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/backend/headless/VirtualClock.hpp"
#include "engine/backend/sdl/MixerAudio.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/backend/sdl/SdlRenderer.hpp"
#include "engine/backend/sdl/SdlWindow.hpp"
#include "engine/backend/sdl/SoftwareRenderer.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Application.hpp"
#include "engine/scene/Director.hpp"
#include "host/common/OverlayAdHost.hpp"
#include "host/common/PackSetup.hpp"
#include "host/desktop/AutomationAdHost.hpp"
#include "host/desktop/HeadlessLoop.hpp"
#include "host/desktop/JsonLines.hpp"
#include "host/desktop/ScriptDriver.hpp"
#include "host/desktop/WindowLoop.hpp"
#include "platform/AdHost.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace spotdiff::desktop {
namespace {

using stage::scene::Application;
using stage::scene::Director;

constexpr const char* kWindowTitle = "spotdiff";

} // namespace

DesktopHost::DesktopHost(host::Options options, std::string executable)
    : m_options(std::move(options)), m_executable(std::move(executable)),
      m_engine(std::make_unique<stage::Engine>()) {
}

DesktopHost::~DesktopHost() {
    // The game's services go first, then the engine: its scene, sounds and textures leave, and its
    // store is closed (so the main file holds everything), while the ad host, the log sink, the
    // clock, the renderer and the window they may use are all still there.
    m_services.reset();
    m_engine.reset();
    // The installed pointer does not own the host, so it is cleared before the object behind it is
    // destroyed.
    platform::AdHost::install(nullptr);
    m_adHost.reset();
    // The sink holds a raw pointer to m_json, which is destroyed only with the members after this
    // body, so the sink has to go now. Without a script no sink was set and there is nothing to
    // undo.
    if (m_json) {
        stage::setLogSink({});
    }
    m_software.reset();
    m_window.reset();
    // Only a headless run installed a clock. The object itself outlives this call, as it is
    // destroyed with the members.
    if (m_clock) {
        stage::setClock(nullptr);
    }
}

// A given folder is returned untouched, whether or not it exists. Otherwise the path is built from
// the executable: /opt/game/bin/spotdiff gives /opt/game/bin/../assets, which normalizes to
// /opt/game/assets.
std::string DesktopHost::assetRootFor(const host::Options& options, const std::string& executable) {
    if (!options.assets.empty()) {
        return options.assets;
    }
    std::error_code ec;
    // Resolving the link finds the real binary whatever the working directory or the way it was
    // started. Where /proc is not available this fails, and the name from the command line is
    // taken relative to the working directory.
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::absolute(executable, ec);
    }
    return (exe.parent_path() / ".." / "assets").lexically_normal().string();
}

void DesktopHost::installServices() {
    const std::string root = assetRootFor(m_options, m_executable);
    if (!std::filesystem::is_directory(root)) {
        stage::log("asset root %s is not a folder; nothing will load", root.c_str());
    }
    stage::io::FileUtils::getInstance().setAssetRoot(root);
    // JPEG and PNG straight into their buffers; SDL_image for anything else.
    stage::backend::codec::DirectImageDecoder::install(
        std::make_unique<stage::backend::sdl::SdlImageDecoder>());
    if (!m_options.data.empty()) {
        stage::io::UserDefault::setStoreDirectory(m_options.data);
    }
    if (m_options.seed) {
        core::RandomSource::setFixedSeed(*m_options.seed);
    }

    // Stays null both for a headless run and for a device that cannot be opened, so one fallback
    // below serves both cases.
    std::unique_ptr<stage::audio::AudioEngine> audio;
    if (!m_options.headless) {
        audio = stage::backend::sdl::MixerAudio::open();
        if (!audio) {
            stage::log("no audio device: running silent");
        }
    }
    if (!audio) {
        audio = std::make_unique<stage::backend::headless::RecordingAudio>();
    }
    // Must come before installAdHost, which attaches its listener to the installed instance.
    stage::audio::AudioEngine::setInstance(std::move(audio));
    installAdHost();
    // After the log sink of a scripted run is in place, so its verdict is reported like any log line.
    if (!m_options.pack.empty()) {
        // Comes after the asset root and store folder are set, since a pack is laid over the first
        // and replaces the second. The result is not needed: a rejected pack changes nothing and
        // the run goes on with the built-in levels.
        host::PackSetup::apply(m_options.pack, m_options.data);
    }
}

void DesktopHost::installAdHost() {
    if (m_options.script.empty()) {
        m_adHost = std::make_unique<host::OverlayAdHost>(m_options.video, m_options.selfAd);
        platform::AdHost::install(m_adHost.get());
        return;
    }
    // A scripted run reports what happens as JSON lines on standard output.
    m_json = std::make_unique<JsonLines>(std::cout);
    // The lambdas below capture this plain pointer rather than the host's member. It stays valid
    // because m_json is not replaced until the host is destroyed.
    JsonLines* json = m_json.get();
    stage::setLogSink([json](std::string_view, std::string_view line) { json->text("log", line); });
    stage::audio::AudioEngine::getInstance().setListener([json](const stage::audio::AudioEvent& e) {
        using Kind = stage::audio::AudioEventKind;
        // Every kind other than Music and Effect is reported as "stop".
        json->audio(e.kind == Kind::Music ? "music" : e.kind == Kind::Effect ? "effect" : "stop", e.file);
    });
    auto host =
        std::make_unique<AutomationAdHost>([json](std::string_view call) { json->text("host", call); });
    host->setVideoAvailable(m_options.video);
    host->setSelfAdAllowed(m_options.selfAd);
    // Keeps the concrete type for ScriptDriver, which needs the switches that platform::AdHost
    // does not declare. Ownership passes to m_adHost on the next line, so this pointer is valid
    // only as long as that one.
    m_automationHost = host.get();
    m_adHost = std::move(host);
    platform::AdHost::install(m_adHost.get());
}

bool DesktopHost::setUpHeadless() {
    std::string error;
    m_software = stage::backend::sdl::SoftwareRenderer::create(m_options.frame, error);
    if (!m_software) {
        std::fprintf(stderr, "spotdiff: %s\n", error.c_str());
        return false;
    }
    m_clock = std::make_unique<stage::backend::headless::VirtualClock>();
    // HeadlessLoop moves m_clock forward itself and requires it to be the installed clock, so this
    // must happen before a loop is made.
    stage::setClock(m_clock.get());
    m_software->batcher().setPlannedFrames(!m_options.plainFrames);
    Director::getInstance().setRenderer(m_software.get());
    return true;
}

int DesktopHost::run(const std::function<void()>& startup) {
    Director& director = Director::getInstance();
    // Size and insets are set before the window is opened, because SdlWindow::open is given this
    // director.
    director.setFrameSize(m_options.frame);
    director.setSafeAreaInsets(m_options.safeArea);

    if (!m_options.headless) {
        std::string error;
        m_window = stage::backend::sdl::SdlWindow::open(director, kWindowTitle, error);
        if (!m_window) {
            std::fprintf(stderr, "spotdiff: %s; running headless instead\n", error.c_str());
            // Recorded in the options so that installServices, called next, leaves the audio
            // device alone. The tour is reserved for this fallback: an explicit --headless,
            // --frames or --screenshot leaves m_tour false and gets the ordinary headless run.
            m_options.headless = true;
            m_tour = !m_options.frames && m_options.screenshot.empty();
        }
    }
    installServices();
    if (m_window) {
        director.setRenderer(&m_window->renderer());
        director.setViewFactory([this](const std::string& title) {
            SDL_SetWindowTitle(m_window->handle(), title.c_str());
            return true;
        });
    } else if (!setUpHeadless()) {
        return 1;
    }
    // On the store the options chose (a pack's own, say), which the game data reads as it is made.
    m_services.emplace();

    startup();
    Application* app = Application::getInstance();
    if (!app) {
        std::fprintf(stderr, "spotdiff: the start-up hook registered no application\n");
        return 1;
    }
    if (!app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "spotdiff: the application failed to launch\n");
        return 1;
    }
    // A script takes precedence over a window. runScript uses m_clock and m_software, which exist
    // only when setUpHeadless ran, so a script must always come with the headless option.
    const int code = !m_options.script.empty() ? runScript() : m_window ? runWindow() : runHeadless();
    // A failure of the loop wins; the director's own status counts only when the loop returned 0.
    return code != 0 ? code : director.exitStatus();
}

int DesktopHost::runWindow() {
    m_window->setLifecycle({[] {
                                // The application is looked up at each event instead of being
                                // captured, so an event that arrives when none is registered is
                                // ignored.
                                if (auto* app = Application::getInstance()) {
                                    app->applicationDidEnterBackground();
                                }
                            },
                            [] {
                                if (auto* app = Application::getInstance()) {
                                    app->applicationWillEnterForeground();
                                }
                            }});
    WindowLoop loop(Director::getInstance(), *m_window);
    return loop.run(m_options.frames, m_options.screenshot) ? 0 : 1;
}

int DesktopHost::runHeadless() {
    HeadlessLoop loop(Director::getInstance(), *m_clock);
    if (m_tour) {
        return runTour(loop);
    }
    // The director may end sooner, in which case fewer frames run and the screenshot below shows
    // the last one drawn.
    loop.runFrames(m_options.frames.value_or(host::Options::kDefaultHeadlessFrames));
    if (!m_options.screenshot.empty() && !m_software->writePng(m_options.screenshot)) {
        return 1;
    }
    return 0;
}

} // namespace spotdiff::desktop

namespace spotdiff::desktop {

int DesktopHost::runTour(HeadlessLoop& loop) {
    // A player without a display still gets to see the game: the loading and home screens as PNGs.
    std::error_code ec;
    // Errors from both calls are not checked here: if the folder cannot be made, writePng fails
    // below and the tour returns 1.
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / "spotdiff-tour";
    std::filesystem::create_directories(dir, ec);
    struct Stop {
        int frames;
        const char* file;
    };
    bool ok = true;
    // The counts add up, since one loop runs throughout: loading.png is taken after frame 90 and
    // home.png after frame 270. A failed write does not keep the second stop from being tried.
    for (const Stop& stop : {Stop{90, "loading.png"}, Stop{180, "home.png"}}) {
        loop.runFrames(stop.frames);
        const std::string path = (dir / stop.file).string();
        if (m_software->writePng(path)) {
            std::printf("spotdiff: wrote %s\n", path.c_str());
        } else {
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

int DesktopHost::runScript() {
    HeadlessLoop loop(Director::getInstance(), *m_clock);
    // Scripts look at the tree, not the pixels: frames are drawn only when a screenshot asks.
    Director::getInstance().setRenderer(nullptr);
    ScriptDriver::Hooks hooks;
    // The hooks refer to the local loop, which is declared before the driver and so outlives it.
    hooks.frame = [&loop] { loop.runFrame(); };
    hooks.screenshot = [this](const std::string& path) {
        Director& director = Director::getInstance();
        // The renderer is attached for this single draw and detached again, so the frames that
        // follow go back to running without drawing.
        director.setRenderer(m_software.get());
        director.drawScene();
        director.setRenderer(nullptr);
        return m_software->writePng(path);
    };
    hooks.frameSize = [this](stage::Size pixels) {
        std::string error;
        // Screenshots show the new frame; the director draws with no renderer between them. The
        // renderer keeps its textures, as a window's does when it is resized.
        if (!m_software->resize(pixels, error)) {
            // The surface is resized before the director is told, so a refused size leaves the
            // director at its old one and the script gets an error line.
            m_json->text("error", error);
            return false;
        }
        Director::getInstance().changeFrameSize(pixels);
        return true;
    };
    ScriptDriver driver(*m_json, *m_automationHost, std::move(hooks));
    if (m_options.script == "-") {
        return driver.run(std::cin);
    }
    std::ifstream file(m_options.script);
    if (!file) {
        // Reported as a JSON line, like everything else a script's reader receives, and before any
        // scripted frame has run.
        m_json->text("error", "cannot read script " + m_options.script);
        return 1;
    }
    return driver.run(file);
}

} // namespace spotdiff::desktop
