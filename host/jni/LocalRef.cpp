#include "host/jni/LocalRef.hpp"

namespace spotdiff::jni {

LocalRef::~LocalRef() {
    // DeleteLocalRef is one of the few calls allowed while an exception is pending, so this may run
    // before the exception guard of the same scope clears it.
    if (m_ref) {
        m_env->DeleteLocalRef(m_ref);
    }
}

} // namespace spotdiff::jni
