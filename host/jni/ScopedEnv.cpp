#include "host/jni/ScopedEnv.hpp"

#include "engine/base/Log.hpp"

namespace spotdiff::jni {

ScopedEnv::ScopedEnv(JavaVM* vm) : m_vm(vm) {
    if (!m_vm) {
        stage::log("jni: no Java VM saved, the library was not loaded by a VM");
        return;
    }
    void* env = nullptr;
    const jint status = m_vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        m_env = static_cast<JNIEnv*>(env);
        return;
    }
    if (status != JNI_EDETACHED) {
        stage::log("jni: GetEnv failed with status %d", static_cast<int>(status));
        return;
    }
    // Calls normally come from the main thread, which the VM knows; anything else is attached only
    // for the call so no thread is left attached behind the VM's back.
    // The NDK's jni.h declares the out-parameter as JNIEnv**, the JDK's as void**.
#if defined(__ANDROID__)
    JNIEnv** out = &m_env;
#else
    void** out = reinterpret_cast<void**>(&m_env);
#endif
    if (m_vm->AttachCurrentThread(out, nullptr) != JNI_OK) {
        m_env = nullptr;
        stage::log("jni: could not attach the calling thread to the Java VM");
        return;
    }
    m_attached = true;
}

ScopedEnv::~ScopedEnv() {
    if (m_attached) {
        m_vm->DetachCurrentThread();
    }
}

} // namespace spotdiff::jni
