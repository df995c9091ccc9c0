#pragma once

#include "host/common/Options.hpp"
#include "services/Services.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stage {
class Engine;
}
namespace stage::backend::headless {
class VirtualClock;
}
namespace stage::backend::sdl {
class SdlWindow;
class SoftwareRenderer;
} // namespace stage::backend::sdl

namespace spotdiff::platform {
class AdHost;
}

namespace spotdiff::desktop {

class AutomationAdHost;
class HeadlessLoop;
class JsonLines;

// The desktop host: the one place that picks backends. It creates the engine and configures its
// services (asset root, image decoder, audio), opens the window or sets up a headless run (falling
// back to headless, with a message, when no window can be opened), creates the game's services on
// them, launches the application and runs its frame loop. The engine lives as long as the host; the
// game's services go before it, and the engine before everything else of the host.
class DesktopHost {
public:
    // `executable` locates the default asset root.
    DesktopHost(host::Options options, std::string executable);
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;
    ~DesktopHost();

    // Calls `startup`, which must register a stage::scene::Application (the game's start-up hook, or
    // a stand-in), launches it and runs it to the end. Returns the process exit code.
    int run(const std::function<void()>& startup);

    // The asset root for `options` run from `executable`.
    static std::string assetRootFor(const host::Options& options, const std::string& executable);

private:
    void installServices();
    bool setUpHeadless();
    int runWindow();
    int runHeadless();
    int runScript();
    // Without a display and without --frames or --screenshot: screenshots of loading and home.
    int runTour(HeadlessLoop& loop);
    void installAdHost();

    host::Options m_options;
    std::string m_executable;
    std::unique_ptr<stage::Engine> m_engine;
    std::unique_ptr<stage::backend::sdl::SdlWindow> m_window;
    std::unique_ptr<stage::backend::headless::VirtualClock> m_clock;
    std::unique_ptr<stage::backend::sdl::SoftwareRenderer> m_software;
    std::unique_ptr<JsonLines> m_json;
    std::unique_ptr<platform::AdHost> m_adHost;
    AutomationAdHost* m_automationHost = nullptr;
    std::optional<Services> m_services;
    bool m_tour = false;
};

} // namespace spotdiff::desktop
