#pragma once

#include <functional>
#include <string>

namespace stage::scene {
class Node;
}

namespace spotdiff::platform {

// What the game needs from a host that delivers some packaged files after start (the browser page
// fetches the difference pictures in the background). A host that packages every file needs none:
// the absent host answers that every file is ready.
//
// Calls are made on the engine's main thread. `request` must return at once; `ready` runs later on
// the main thread, once, when the file can be loaded (or at once, from inside `request`, when it
// already can).
class AssetHost {
public:
    virtual ~AssetHost() = default;

    // True when `name` (as the game names it, resolved through the search paths) can be loaded now.
    virtual bool isReady(const std::string& name) = 0;
    // Asks for `name` to be made ready and runs `ready` when it is. `shownBy` is the node that will
    // show it (the host holds a reference until then): while it is on screen, the host may cover
    // the game with a loading view.
    virtual void request(const std::string& name, stage::scene::Node& shownBy, std::function<void()> ready) = 0;

    // The host in use: the installed one, else the absent host.
    static AssetHost& installed();
    // Installs `host` (non-owning; it must outlive its use). Null restores the absent host.
    static void install(AssetHost* host);
};

} // namespace spotdiff::platform
