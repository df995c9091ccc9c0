// The functions the page calls into the module (through ccall): the back gesture, the late files'
// arrival, the store's write-back when the page is hidden, and the state the browser test reads.

#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/TreeDump.hpp"
#include "host/web/WebAssetHost.hpp"
#include "host/web/WebHost.hpp"

#include <emscripten.h>

#include <string>

extern "C" {

// What the display reserves at the top and bottom of the canvas (the CSS safe-area insets), in
// frame pixels.
EMSCRIPTEN_KEEPALIVE void spotdiff_web_safe_area(int top, int bottom) {
    stage::scene::Director::getInstance().setSafeAreaInsets(
        {static_cast<float>(top), static_cast<float>(bottom)});
}

// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void spotdiff_web_back() {
    spotdiff::web::WebHost::pressBack();
}

// The player leaves the screen the wait view covers (its back control, the browser's back).
EMSCRIPTEN_KEEPALIVE void spotdiff_web_leave() {
    if (auto* assets = spotdiff::web::WebAssetHost::current()) {
        assets->leave();
    }
}

// The page wrote the late file `name` into the asset folder (or gave up fetching it).
EMSCRIPTEN_KEEPALIVE void spotdiff_web_asset_arrived(const char* name) {
    if (auto* assets = spotdiff::web::WebAssetHost::current()) {
        assets->arrived(name);
    }
}

// The page is about to write the store back (under its lock): `otherFile` is another tab's copy to
// merge first, or "".
EMSCRIPTEN_KEEPALIVE void spotdiff_web_store_before_write(const char* otherFile) {
    if (auto* host = spotdiff::web::WebHost::current()) {
        host->store().beforeWrite(otherFile);
    }
}

// The write-back that followed spotdiff_web_store_before_write reached IndexedDB.
EMSCRIPTEN_KEEPALIVE void spotdiff_web_store_written() {
    if (auto* host = spotdiff::web::WebHost::current()) {
        host->store().written();
    }
}

// The page is being hidden or closed: the store's last writes go to IndexedDB now.
EMSCRIPTEN_KEEPALIVE void spotdiff_web_flush() {
    if (auto* host = spotdiff::web::WebHost::current()) {
        host->flushStore();
    }
}

// The running scene's node tree as the desktop automation driver dumps it; "null" before the first
// scene. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* spotdiff_web_tree() {
    static std::string text;
    const auto* scene = stage::scene::Director::getInstance().getRunningScene();
    text = scene ? spotdiff::desktop::TreeDump::toJson(*scene) : "null";
    return text.c_str();
}

// {"frame": [w, h], "design": [w, h], "frames": n}: the frame in pixels, the design size in points
// and the number of steps run so far.
EMSCRIPTEN_KEEPALIVE const char* spotdiff_web_view() {
    static std::string text;
    const auto& d = stage::scene::Director::getInstance();
    const auto f = d.getFrameSize();
    const auto s = d.getWinSize();
    text = "{\"frame\":[" + std::to_string(f.width) + "," + std::to_string(f.height) + "],\"design\":[" +
           std::to_string(s.width) + "," + std::to_string(s.height) +
           "],\"frames\":" + std::to_string(d.getFrameCount()) + "}";
    return text.c_str();
}
}
