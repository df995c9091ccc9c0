#include "host/web/StoreSync.hpp"

#include <emscripten.h>
#include <sys/stat.h>

namespace spotdiff::web {

StoreSync::Stamp StoreSync::stampNow() const {
    struct stat st {};
    if (stat(m_file.c_str(), &st) != 0) {
        return {};
    }
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size)};
}

void StoreSync::afterFrame() {
    const Stamp now = stampNow();
    if (now == m_synced) {
        return;
    }
    m_synced = now;
    if (now.size < 0) {
        // Gone (moved aside as corrupt, say): the fresh file's first write will bring a sync.
        return;
    }
    EM_ASM({ Module.spotdiffStore.sync(); });
}

} // namespace spotdiff::web
