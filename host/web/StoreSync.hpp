#pragma once

#include <cstdint>
#include <string>

namespace spotdiff::web {

// Keeps the player's store in the browser's IndexedDB. The store's folder is an IDBFS mount that
// the page fills from IndexedDB before the game starts (page/pre.js); after every frame in which the
// store file was written, the mount is written back with FS.syncfs. Every write of the store commits
// within the frame that makes it (a batch is one scope inside one callback), so each completed write
// batch is followed by a sync at the end of its frame.
//
// A sync still running when the next one is due makes one more run after it ends, so the last
// write always reaches IndexedDB. A failed sync is logged on the console and counted; the game goes
// on with its in-memory copy and the next write tries again.
class StoreSync {
public:
    // `storeFile` is the full path of the store inside the mount.
    explicit StoreSync(std::string storeFile) : m_file(std::move(storeFile)) {}

    // Starts a sync when the store file changed since the last one was started.
    void afterFrame();

private:
    struct Stamp {
        std::int64_t modified = -1;
        std::int64_t size = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;

    std::string m_file;
    Stamp m_synced;
};

} // namespace spotdiff::web
