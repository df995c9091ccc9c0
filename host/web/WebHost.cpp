#include "host/web/WebHost.hpp"

#include "core/RandomSource.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/backend/sdl/MixerAudio.hpp"
#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/backend/sdl/SdlRenderer.hpp"
#include "engine/backend/sdl/SdlWindow.hpp"
#include "engine/base/Log.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Application.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "host/common/OverlayAdHost.hpp"
#include "host/common/PackSetup.hpp"
#include "platform/AdHost.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>
#include <string>

namespace spotdiff::web {
namespace {

using stage::scene::Application;
using stage::scene::Director;

constexpr const char* kTitle = "spotdiff";
// A step is skipped when the animation frame comes sooner than this share of the director's
// interval after the last one, so a 120 Hz display still runs the game at its own rate.
constexpr double kEarlyShare = 0.75;

WebHost* s_current = nullptr;
// The page is told which screen is up every this many frames (it shows its own strips over some).
constexpr unsigned kScreenEvery = 10;

// The first node named `name` below `from`, depth first.
const stage::scene::Node* findNode(const stage::scene::Node& from, std::string_view name) {
    for (const auto& child : from.getChildren()) {
        if (child->getName() == name) {
            return child.get();
        }
        if (const auto* deeper = findNode(*child, name)) {
            return deeper;
        }
    }
    return nullptr;
}

} // namespace

WebHost::WebHost(host::Options options)
    : m_options(std::move(options)), m_engine(std::make_unique<stage::Engine>()),
      m_store(std::string(kStoreFolder) + "/" + stage::io::UserDefault::kFileName) {
}

WebHost* WebHost::current() {
    return s_current;
}

WebHost::~WebHost() {
    if (s_current == this) {
        s_current = nullptr;
    }
    // The game's services go first; the asset host lets go of the engine's audio; the engine then
    // goes while the ad host and the canvas are still there.
    m_services.reset();
    m_assets.reset();
    m_engine.reset();
    platform::AdHost::install(nullptr);
}

bool WebHost::start(const std::function<void()>& startup) {
    s_current = this;
    Director& director = Director::getInstance();
    director.setFrameSize(m_options.frame);
    std::string error;
    m_window = stage::backend::sdl::SdlWindow::open(director, kTitle, error);
    if (!m_window) {
        stage::log("cannot open the canvas: %s", error.c_str());
        return false;
    }
    followCanvas();

    stage::io::FileUtils::getInstance().setAssetRoot(kAssetRoot);
    stage::backend::sdl::SdlImageDecoder::install();
    stage::io::UserDefault::setStoreDirectory(kStoreFolder);
    // A level pack keeps its store in a folder of its own inside the mount; the sync follows it.
    if (!m_options.pack.empty() && host::PackSetup::apply(m_options.pack, kStoreFolder)) {
        m_store =
            StoreSync(stage::io::UserDefault::storeDirectory() + "/" + stage::io::UserDefault::kFileName);
    }
    if (m_options.seed) {
        core::RandomSource::setFixedSeed(*m_options.seed);
    }
    std::unique_ptr<stage::audio::AudioEngine> audio = stage::backend::sdl::MixerAudio::open();
    if (!audio) {
        stage::log("no audio device: running silent");
        audio = std::make_unique<stage::backend::headless::RecordingAudio>();
    }
    stage::audio::AudioEngine::setInstance(std::move(audio));
    m_assets = std::make_unique<WebAssetHost>();
    m_adHost = std::make_unique<host::OverlayAdHost>(m_options.video, m_options.selfAd);
    platform::AdHost::install(m_adHost.get());
    m_services.emplace();

    director.setRenderer(&m_window->renderer());
    director.setViewFactory([](const std::string& title) {
        EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
        return true;
    });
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

    startup();
    Application* app = Application::getInstance();
    if (!app) {
        stage::log("the start-up hook registered no application");
        return false;
    }
    if (!app->applicationDidFinishLaunching()) {
        stage::log("the application failed to launch");
        return false;
    }
    // 0: the browser's animation frame; the loop outlives main().
    emscripten_set_main_loop_arg(&WebHost::frameThunk, this, 0, 0);
    return true;
}

void WebHost::frameThunk(void* self) {
    static_cast<WebHost*>(self)->frame();
}

void WebHost::frame() {
    Director& director = Director::getInstance();
    followCanvas();
    if (!m_window->pumpEvents() || director.isEnded()) {
        emscripten_cancel_main_loop();
        // The end view follows at once; nothing of the game may go on sounding under it.
        auto& audio = stage::audio::AudioEngine::getInstance();
        audio.stopBackgroundMusic();
        audio.stopAllEffects();
        stage::io::UserDefault::purge();
        m_store.afterFrame();
        EM_ASM({ Module.spotdiffEnded(); });
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    if (m_lastStep >= 0 && now - m_lastStep < kEarlyShare * director.getAnimationInterval()) {
        return;
    }
    m_lastStep = now;
    director.mainLoop();
    m_window->renderer().present();
    m_store.afterFrame();
    m_assets->afterFrame();
    if (director.getFrameCount() == 1) {
        m_firstScene = director.getRunningScene();
        EM_ASM({ Module.spotdiffFirstFrame(); });
    } else if (!m_pastLoading && director.getRunningScene() != m_firstScene) {
        // The home screen is up: the page starts fetching the late files.
        m_pastLoading = true;
        EM_ASM({ Module.spotdiffPastLoading(); });
    }
    if (m_pastLoading && director.getFrameCount() % kScreenEvery == 0) {
        tellScreen();
    }
    // A level or relay under way keeps the screen on (the page holds a wake lock).
    const core::GameManager& game = m_services->gameManager();
    const bool playing = m_pastLoading && game.isStarted() && !game.isPaused();
    if (playing != m_playing) {
        m_playing = playing;
        EM_ASM({ Module.spotdiffPlaying(!!$0); }, playing ? 1 : 0);
    }
    // The save notice is the game's; it is there once the home screen is.
    const bool failing = EM_ASM_INT({ return Module.spotdiffStore.failing ? 1 : 0; }) != 0;
    if (m_pastLoading && failing != m_toldFailing) {
        m_toldFailing = failing;
        stage::io::UserDefault::reportSaving(!failing);
    }
}

void WebHost::followCanvas() {
    const int w = EM_ASM_INT({ return Module.spotdiffBox.width; });
    const int h = EM_ASM_INT({ return Module.spotdiffBox.height; });
    if (w <= 0 || h <= 0) {
        return;
    }
    int cw = 0;
    int ch = 0;
    SDL_GetWindowSize(m_window->handle(), &cw, &ch);
    if (w != cw || h != ch) {
        SDL_SetWindowSize(m_window->handle(), w, h);
        // A resized canvas loses its picture: the still frame is drawn again.
        Director::getInstance().requestRedraw();
    }
    // The frame is the box in buffer pixels, as the page picked it at start: the game lays itself
    // out for a new shape instead of being scaled into it with bars. SDL may have taken the canvas's
    // new size by itself, so this does not wait for a size of its own to differ; an unchanged frame
    // costs nothing.
    const double ratio = EM_ASM_DOUBLE({ return Module.spotdiffPixelRatio(); });
    Director::getInstance().changeFrameSize(
        {static_cast<float>(std::lround(w * ratio)), static_cast<float>(std::lround(h * ratio))});
}

void WebHost::tellScreen() {
    const auto* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    // "home": the home screen's buttons; "over": a relay's result, with its score.
    std::string screen;
    std::string score;
    const auto* home = findNode(*scene, "btn_level");
    const auto* over = findNode(*scene, "OverLayer");
    if (home && WebAssetHost::onScreen(*home)) {
        screen = "home";
    } else if (const auto* result = over ? findNode(*over, "bg_result") : nullptr;
               result && WebAssetHost::onScreen(*result)) {
        screen = "over";
        if (const auto* label = dynamic_cast<const stage::ui::TextAtlas*>(findNode(*over, "score"))) {
            score = label->getString();
        }
    }
    if (screen == m_screen && score == m_score) {
        return;
    }
    m_screen = screen;
    m_score = score;
    EM_ASM({ Module.spotdiffScreen(UTF8ToString($0), UTF8ToString($1)); }, screen.c_str(), score.c_str());
}

void WebHost::pressBack() {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.keyPressed(stage::events::KeyCode::Back);
    dispatcher.keyReleased(stage::events::KeyCode::Back);
}

} // namespace spotdiff::web
