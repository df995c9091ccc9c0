/*
 * Turns a pending Java exception into one log line and leaves none pending. Construction,
 * destruction and explicit calls all go through clear(), which takes the throwable, clears it and
 * has describe() ask Java for its text.
 */
#include "host/jni/ExceptionGuard.hpp"

#include "engine/base/Log.hpp"
#include "host/jni/LocalRef.hpp"

#include <string>

namespace spotdiff::jni {
namespace {

// Throwable.toString() of `thrown`, or a placeholder when even that fails; called with no
// exception pending.
std::string describe(JNIEnv* env, jthrowable thrown) {
    LocalRef cls(env, env->GetObjectClass(thrown));
    const jmethodID toString =
        env->GetMethodID(static_cast<jclass>(cls.get()), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return "(no description)";
    }
    LocalRef text(env, env->CallObjectMethod(thrown, toString));
    // toString() is Java code and may itself throw or return null. ExceptionClear does nothing
    // when no exception is pending, so one branch serves both.
    if (env->ExceptionCheck() || !text) {
        env->ExceptionClear();
        return "(no description)";
    }
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(text.get()), nullptr);
    if (!chars) {
        env->ExceptionClear();
        return "(no description)";
    }
    std::string result(chars);
    env->ReleaseStringUTFChars(static_cast<jstring>(text.get()), chars);
    return result;
}

} // namespace

ExceptionGuard::ExceptionGuard(JNIEnv* env, const char* context) : m_env(env), m_context(context) {
    clear();
}

ExceptionGuard::~ExceptionGuard() {
    clear();
}

bool ExceptionGuard::clear() {
    if (!m_env || !m_env->ExceptionCheck()) {
        return false;
    }
    LocalRef thrown(m_env, m_env->ExceptionOccurred());
    // Must come before describe(), whose method lookup and calls are not allowed while an
    // exception is pending.
    m_env->ExceptionClear();
    const std::string text = thrown ? describe(m_env, static_cast<jthrowable>(thrown.get())) : "(unknown)";
    stage::log("jni: %s raised %s; cleared", m_context, text.c_str());
    return true;
}

} // namespace spotdiff::jni
