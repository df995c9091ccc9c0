#pragma once

#include <jni.h>

namespace spotdiff::jni {

// The JNIEnv of the calling thread for as long as the object lives. A thread the VM does not know
// yet is attached on construction and detached again on destruction; a thread that was attached
// already stays attached. get() is null when the VM gives no environment (logged).
class ScopedEnv {
public:
    explicit ScopedEnv(JavaVM* vm);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    JNIEnv* get() const { return m_env; }

private:
    JavaVM* m_vm = nullptr;
    JNIEnv* m_env = nullptr;
    bool m_attached = false;
};

} // namespace spotdiff::jni
