#include "host/desktop/DesktopHost.hpp"

#include "engine/audio/AudioEngine.hpp"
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
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Application.hpp"
#include "engine/scene/Director.hpp"
#include "host/desktop/HeadlessLoop.hpp"
#include "host/desktop/WindowLoop.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

namespace spotdiff::desktop {
namespace {

using stage::scene::Application;
using stage::scene::Director;

constexpr const char* kWindowTitle = "spotdiff";

} // namespace

DesktopHost::DesktopHost(Options options, std::string executable)
    : m_options(std::move(options)), m_executable(std::move(executable)) {
}

DesktopHost::~DesktopHost() {
    Director::getInstance().setRenderer(nullptr);
    Director::destroyInstance();
    // Sounds and textures go before the devices that play and draw them.
    stage::render::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::render::TextureCache::getInstance().removeAllTextures();
    stage::audio::AudioEngine::setInstance(nullptr);
    m_software.reset();
    m_window.reset();
    if (m_clock) {
        stage::setClock(nullptr);
    }
}

std::string DesktopHost::assetRootFor(const Options& options, const std::string& executable) {
    if (!options.assets.empty()) {
        return options.assets;
    }
    std::error_code ec;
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
    stage::backend::sdl::SdlImageDecoder::install();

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
    stage::audio::AudioEngine::setInstance(std::move(audio));
}

bool DesktopHost::setUpHeadless() {
    std::string error;
    m_software = stage::backend::sdl::SoftwareRenderer::create(m_options.frame, error);
    if (!m_software) {
        std::fprintf(stderr, "spotdiff: %s\n", error.c_str());
        return false;
    }
    m_clock = std::make_unique<stage::backend::headless::VirtualClock>();
    stage::setClock(m_clock.get());
    Director::getInstance().setRenderer(m_software.get());
    return true;
}

int DesktopHost::run(const std::function<void()>& startup) {
    Director& director = Director::getInstance();
    director.setFrameSize(m_options.frame);

    if (!m_options.headless) {
        std::string error;
        m_window = stage::backend::sdl::SdlWindow::open(director, kWindowTitle, error);
        if (!m_window) {
            std::fprintf(stderr, "spotdiff: %s; running headless instead\n", error.c_str());
            m_options.headless = true;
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
    return m_window ? runWindow() : runHeadless();
}

int DesktopHost::runWindow() {
    m_window->setLifecycle({[] {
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
    loop.runFrames(m_options.frames.value_or(Options::kDefaultHeadlessFrames));
    if (!m_options.screenshot.empty() && !m_software->writePng(m_options.screenshot)) {
        return 1;
    }
    return 0;
}

} // namespace spotdiff::desktop
