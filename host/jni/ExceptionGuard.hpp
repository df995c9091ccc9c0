#pragma once

#include <jni.h>

namespace spotdiff::jni {

// Keeps Java exceptions from crossing into the game. On construction and on destruction, a pending
// exception is logged with `context` and the throwable's text, then cleared, so the next JNI call
// is legal and the Java caller further up sees no exception from us. `context` must outlive the guard.
class ExceptionGuard {
public:
    ExceptionGuard(JNIEnv* env, const char* context);
    ~ExceptionGuard();
    ExceptionGuard(const ExceptionGuard&) = delete;
    ExceptionGuard& operator=(const ExceptionGuard&) = delete;

    // Logs and clears a pending exception now; returns whether there was one.
    bool clear();

private:
    JNIEnv* m_env = nullptr;
    const char* m_context = "";
};

} // namespace spotdiff::jni
