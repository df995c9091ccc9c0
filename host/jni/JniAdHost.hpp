#pragma once

#include "platform/AdHost.hpp"

#include <jni.h>

namespace spotdiff::jni {

// The AdHost of the phone app: each call runs a static method of the host activity class
// "com/morvanta/diff/AppActivity" through JNI, looked up by name and signature on every call:
//   showInterAd "()V", isShowSelfAd "()Z", hasVideoAd "()Z", playVideoAd "()V".
// Works from any thread (one the VM does not know is attached for the call). When the class or the
// method is not found nothing is called and a query answers false; when the Java method throws, a
// query answers false. Either way the exception is logged and cleared, and no local reference stays.
class JniAdHost final : public platform::AdHost {
public:
    // The class the calls go to, in JNI's slash form.
    static constexpr const char* kHostClass = "com/morvanta/diff/AppActivity";

    // `vm` is the VM that loaded the library (non-owning, lives as long as the process).
    explicit JniAdHost(JavaVM* vm) : m_vm(vm) {}

    void showInterAd() override;
    bool isShowSelfAd() override;
    bool hasVideoAd() override;
    void playVideoAd() override;

private:
    enum class Result { Void, Boolean };

    // Runs the static method; returns its boolean answer (false for a void method, a failed lookup
    // or a thrown exception).
    bool callStatic(const char* name, const char* signature, Result result) const;

    JavaVM* m_vm = nullptr;
};

} // namespace spotdiff::jni
