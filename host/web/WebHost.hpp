#pragma once

#include "host/common/Options.hpp"
#include "host/web/StoreSync.hpp"
#include "host/web/WebAssetHost.hpp"
#include "services/Services.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stage {
class Engine;
}
namespace stage::backend::sdl {
class SdlWindow;
}
namespace spotdiff::platform {
class AdHost;
}

namespace spotdiff::web {

// The browser host: the one place of the page that picks backends. It creates the engine, which
// lives as long as the host (as long as the page: the host is never destroyed). The window is the
// page's canvas (SDL's Emscripten video), images come through SDL2_image, sound through SDL2_mixer,
// the store lives in an IDBFS mount under kStoreFolder, and advertisements are the desktop host's
// in-game overlays. Frames run on the browser's animation frame.
//
// The frame size is the canvas's box in buffer pixels (the page computes the box from its window;
// see page/page.js). When the window changes later (a rotation, toolbars showing or hiding, a
// resized window), the page refits the box and the host follows it: the canvas takes the new box and
// the frame its size, so the game lays itself out for the new shape and fills it.
class WebHost {
public:
    explicit WebHost(host::Options options);
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;
    ~WebHost();

    // Installs the services, opens the canvas, calls `startup` (which must register the application),
    // launches it and hands the frame loop to the browser. False, with a log line, when the canvas
    // cannot be opened or launching fails; otherwise the frames run after main() returns.
    bool start(const std::function<void()>& startup);

    // The back key, as the page's history gesture delivers it: pressed and released.
    static void pressBack();

    // Starts writing the store back to IndexedDB if it changed since the last write-back (the page
    // calls it when it is hidden or closed).
    void flushStore() { m_store.afterFrame(); }
    StoreSync& store() { return m_store; }

    // The host that started, or null before start().
    static WebHost* current();

    static constexpr const char* kAssetRoot = "/assets";
    static constexpr const char* kStoreFolder = "/data";

private:
    static void frameThunk(void* self);
    void frame();
    void followCanvas();
    // Tells the page, when it changed, whether the home screen or a relay's result is up.
    void tellScreen();

    host::Options m_options;
    std::unique_ptr<stage::Engine> m_engine;
    std::unique_ptr<stage::backend::sdl::SdlWindow> m_window;
    std::unique_ptr<platform::AdHost> m_adHost;
    std::unique_ptr<WebAssetHost> m_assets;
    StoreSync m_store;
    // Made after the engine's services and the store, destroyed before them.
    std::optional<Services> m_services;
    double m_lastStep = -1.0;
    // The loading scene, and whether the page has been told that the next scene replaced it.
    const void* m_firstScene = nullptr;
    bool m_pastLoading = false;
    // Whether the game's save notice was told that writing to IndexedDB fails.
    bool m_toldFailing = false;
    // Whether the page was told that a level or relay is under way.
    bool m_playing = false;
    std::string m_screen;
    std::string m_score;
};

} // namespace spotdiff::web
