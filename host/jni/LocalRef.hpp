#pragma once

#include <jni.h>

namespace spotdiff::jni {

// Owns one JNI local reference and deletes it when it goes out of scope, so a call made from a
// long-running native loop does not fill the thread's local-reference table. Null is allowed.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~LocalRef();
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env = nullptr;
    jobject m_ref = nullptr;
};

} // namespace spotdiff::jni
