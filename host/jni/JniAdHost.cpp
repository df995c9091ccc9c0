#include "host/jni/JniAdHost.hpp"

#include "engine/base/Log.hpp"
#include "host/jni/ExceptionGuard.hpp"
#include "host/jni/LocalRef.hpp"
#include "host/jni/ScopedEnv.hpp"

namespace spotdiff::jni {

void JniAdHost::showInterAd() {
    callStatic("showInterAd", "()V", Result::Void);
}

bool JniAdHost::isShowSelfAd() {
    return callStatic("isShowSelfAd", "()Z", Result::Boolean);
}

bool JniAdHost::hasVideoAd() {
    return callStatic("hasVideoAd", "()Z", Result::Boolean);
}

void JniAdHost::playVideoAd() {
    callStatic("playVideoAd", "()V", Result::Void);
}

bool JniAdHost::callStatic(const char* name, const char* signature, Result result) const {
    const ScopedEnv scoped(m_vm);
    JNIEnv* env = scoped.get();
    if (!env) {
        stage::log("jni: %s not called, no Java environment on this thread", name);
        return false;
    }
    // Declared first so it runs last: the local refs below are gone before the exception is cleared.
    ExceptionGuard guard(env, name);
    // Looked up on every call, not cached: calls are rare (a few per screen change), and a class or
    // method missing at one call is found at the next once the activity provides it.
    const LocalRef cls(env, env->FindClass(kHostClass));
    if (!cls) {
        guard.clear();
        stage::log("jni: %s not called, class %s not found", name, kHostClass);
        return false;
    }
    const jmethodID method = env->GetStaticMethodID(static_cast<jclass>(cls.get()), name, signature);
    if (!method) {
        guard.clear();
        stage::log("jni: %s not called, no static method %s%s in %s", name, name, signature, kHostClass);
        return false;
    }
    if (result == Result::Boolean) {
        const jboolean answer = env->CallStaticBooleanMethod(static_cast<jclass>(cls.get()), method);
        return !guard.clear() && answer == JNI_TRUE;
    }
    env->CallStaticVoidMethod(static_cast<jclass>(cls.get()), method);
    return false;
}

} // namespace spotdiff::jni
