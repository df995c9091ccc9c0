// The symbols the Java side finds by name: the load hook and the native methods of AppActivity.

#include "app/AppDelegate.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "host/jni/JniAdHost.hpp"
#include "platform/AdHost.hpp"
#include "platform/Advertisement.hpp"

#include <exception>
#include <jni.h>
#include <optional>

namespace {

std::optional<spotdiff::jni::JniAdHost>& bridgeHost() {
    static std::optional<spotdiff::jni::JniAdHost> host;
    return host;
}

} // namespace

// Runs when the activity loads the library: keeps the VM for later calls, makes the activity the
// game's ad host, and runs the game's start-up hook (one line under "main", then the application
// delegate, which the engine drives from here on).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    bridgeHost().emplace(vm);
    spotdiff::platform::AdHost::install(&*bridgeHost());
    spotdiff::app::startup();
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    spotdiff::platform::AdHost::install(nullptr);
    bridgeHost().reset();
}

// AppActivity.closeVideo(): the activity reports a closed rewarded video, on the main thread.
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_closeVideo(JNIEnv*, jobject) {
    // Nothing may unwind into the VM; a failure in the game's handlers is logged instead.
    try {
        spotdiff::platform::Advertisement::onCloseVideoAd();
    } catch (const std::exception& e) {
        stage::log("jni: closeVideo failed: %s", e.what());
    } catch (...) {
        stage::log("jni: closeVideo failed with an unknown error");
    }
}

// AppActivity.setSafeArea(top, bottom): the insets the display reserves at the top (status bar,
// notch) and the bottom (home indicator), in pixels of the game's surface, on the main thread,
// whenever the activity learns them (they may come after start-up and change on rotation).
extern "C" JNIEXPORT void JNICALL Java_com_morvanta_diff_AppActivity_setSafeArea(JNIEnv*, jobject, jint top,
                                                                                 jint bottom) {
    stage::scene::Director::getInstance().setSafeAreaInsets(
        {static_cast<float>(top), static_cast<float>(bottom)});
}
