#pragma once

#include "engine/io/UserDefault.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace spotdiff::web {

// Keeps the player's store in the browser's IndexedDB. The store's folder is an IDBFS mount that
// the page fills from IndexedDB before the game starts (page/pre.js); after every frame in which the
// store file was written, the mount is written back with FS.syncfs. Every write of the store commits
// within the frame that makes it (a batch is one scope inside one callback), so each completed write
// batch is followed by a sync at the end of its frame.
//
// Several tabs share one IndexedDB. A write-back runs under a Web Lock; when IndexedDB holds a copy
// another tab wrote since this one last synced, the page hands it to beforeWrite(): the keys this tab
// changed since its last sync keep its values, every other key takes the other copy's, so the file
// written back holds both tabs' progress.
//
// A sync still running when the next one is due makes one more run after it ends, so the last
// write always reaches IndexedDB. A failed sync is logged and counted, the game's save notice
// shows, and the page tries again (the game goes on with its in-memory copy).
class StoreSync {
public:
    // `storeFile` is the full path of the store inside the mount; what it holds now is the state
    // later changes are measured against.
    explicit StoreSync(std::string storeFile);

    // Starts a sync when the store file changed since the last one was started.
    void afterFrame();

    // Called by the page inside the lock, just before the mount is written back: takes into the open
    // store the keys that the copy at `otherFile` (another tab's; "" when IndexedDB holds this tab's
    // own last write) holds differently and this tab did not change.
    void beforeWrite(const std::string& otherFile);
    // The write-back after the last beforeWrite() reached IndexedDB: what it wrote is the new base.
    // (After a failed one the base stays, so the next merge still knows this tab's changes.)
    void written();

    // The entries of the store file at `path` by key (none when it is missing or unreadable).
    using Entries = std::map<std::string, stage::io::UserDefault::Entry>;
    static Entries read(const std::string& path);

private:
    struct Stamp {
        std::int64_t modified = -1;
        std::int64_t size = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;

    std::string m_file;
    Stamp m_synced;
    // The store as this tab last wrote it back (or as loaded), and as it is being written now.
    Entries m_base;
    Entries m_writing;
};

} // namespace spotdiff::web
