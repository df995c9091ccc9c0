// The symbols the Java side finds by name: the load hook and the native methods of AppActivity.

#include "app/AppDelegate.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Application.hpp"
#include "engine/scene/Director.hpp"
#include "host/jni/JniAdHost.hpp"
#include "platform/AdHost.hpp"
#include "platform/Advertisement.hpp"
#include "services/Services.hpp"

#include <exception>
#include <jni.h>
#include <optional>

namespace {

std::optional<spotdiff::jni::JniAdHost>& bridgeHost() {
    static std::optional<spotdiff::jni::JniAdHost> host;
    return host;
}

// The engine, and the game's services on it, from the load of the library to its unload.
std::optional<stage::Engine>& engine() {
    static std::optional<stage::Engine> engine;
    return engine;
}

std::optional<spotdiff::Services>& gameServices() {
    static std::optional<spotdiff::Services> services;
    return services;
}

// Runs `work` for the entry point `name`. Nothing may unwind into the VM; a failure in the game's
// code is logged instead.
template <typename Work> void guarded(const char* name, Work work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        stage::log("jni: %s failed: %s", name, e.what());
    } catch (...) {
        stage::log("jni: %s failed with an unknown error", name);
    }
}

// Hands a lifecycle change to the application; before the start-up hook has made one there is
// nothing to tell.
template <typename Call> void toApplication(const char* name, Call call) noexcept {
    guarded(name, [&] {
        if (auto* app = stage::scene::Application::getInstance()) {
            call(*app);
        } else {
            stage::log("jni: %s before the application exists", name);
        }
    });
}

} // namespace

// Runs when the activity loads the library: keeps the VM for later calls, makes the activity the
// game's ad host, creates the engine and the game's services on it, and runs the game's start-up
// hook (one line under "main", then the application delegate, which the engine drives from here on).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    bridgeHost().emplace(vm);
    spotdiff::platform::AdHost::install(&*bridgeHost());
    engine().emplace();
    gameServices().emplace();
    spotdiff::app::startup();
    return JNI_VERSION_1_6;
}

// The engine goes (closing the store) while the activity is still the ad host.
extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    gameServices().reset();
    engine().reset();
    spotdiff::platform::AdHost::install(nullptr);
    bridgeHost().reset();
}

// AppActivity.closeVideo(): the activity reports a closed rewarded video, on the main thread.
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_closeVideo(JNIEnv*, jobject) {
    guarded("closeVideo", [] { spotdiff::platform::Advertisement::onCloseVideoAd(); });
}

// AppActivity.pauseGame(), from the activity's onPause on the main thread: the game goes to the
// background, where it may be killed without notice; the delegate stops the frames and closes the
// store so that its main file holds everything.
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_pauseGame(JNIEnv*, jobject) {
    toApplication("pauseGame", [](stage::scene::Application& app) { app.applicationDidEnterBackground(); });
}

// AppActivity.resumeGame(), from the activity's onResume: the frames run again (the store reopens
// at its next use).
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_resumeGame(JNIEnv*, jobject) {
    toApplication("resumeGame", [](stage::scene::Application& app) { app.applicationWillEnterForeground(); });
}

// AppActivity.destroyGame(), from the activity's onDestroy: closes the store, checkpointing its
// journal, as the other hosts do when the game ends. A new activity in the same process (after a
// rotation, say) opens it again at its first use.
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_destroyGame(JNIEnv*, jobject) {
    guarded("destroyGame", [] { stage::io::UserDefault::purge(); });
}

// AppActivity.setSafeArea(top, bottom): the insets the display reserves at the top (status bar,
// notch) and the bottom (home indicator), in pixels of the game's surface, on the main thread,
// whenever the activity learns them (they may come after start-up and change on rotation).
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_setSafeArea(JNIEnv*, jobject, jint top,
                                                                                 jint bottom) {
    stage::scene::Director::getInstance().setSafeAreaInsets(
        {static_cast<float>(top), static_cast<float>(bottom)});
}

// AppActivity.touch(action, pointerId, x, y), from the activity's onTouchEvent on the main thread,
// once for each pointer an event concerns: `action` is the event's masked action (down and
// pointer-down begin, move moves, up and pointer-up end, cancel cancels; others are dropped),
// `pointerId` the pointer's id, (x, y) its place in pixels of the game's surface, origin top-left.
// Pointer n is touch n + 1, so several fingers are several touches.
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_touch(JNIEnv*, jobject, jint action,
                                                                           jint pointerId, jfloat x,
                                                                           jfloat y) {
    guarded("touch", [&] {
        constexpr jint kDown = 0, kUp = 1, kMove = 2, kCancel = 3, kPointerDown = 5, kPointerUp = 6;
        if (pointerId < 0) {
            return;
        }
        auto& director = stage::scene::Director::getInstance();
        auto& dispatcher = director.getEventDispatcher();
        const int id = static_cast<int>(pointerId) + 1;
        const stage::Vec2 at = director.convertFrameToDesign({x, y});
        switch (action) {
        case kDown:
        case kPointerDown:
            dispatcher.touchBegan(id, at);
            break;
        case kMove:
            dispatcher.touchMoved(id, at);
            break;
        case kUp:
        case kPointerUp:
            dispatcher.touchEnded(id, at);
            break;
        case kCancel:
            dispatcher.touchCancelled(id);
            break;
        default:
            break;
        }
    });
}
