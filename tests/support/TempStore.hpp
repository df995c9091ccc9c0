#pragma once

#include "engine/io/UserDefault.hpp"
#include "support/ScopedTempDir.hpp"

#include <string>

namespace spotdiff::testing {

// Points the live engine's user-default store at a fresh temporary folder for its lifetime, so tests
// never touch the player's real data folder. reopen() closes the store; the next use opens the same
// file again. The store is closed before the folder goes.
class TempStore {
public:
    TempStore() {
        stage::io::UserDefault::purge();
        stage::io::UserDefault::setStoreDirectory(folder());
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    ~TempStore() {
        stage::io::UserDefault::purge();
        stage::io::UserDefault::setStoreDirectory("");
    }
    void reopen() { stage::io::UserDefault::purge(); }
    // The folder the store file is in.
    std::string folder() const { return (m_dir / "store").string(); }
    stage::io::UserDefault& store() { return stage::io::UserDefault::getInstance(); }

private:
    ScopedTempDir m_dir;
};

} // namespace spotdiff::testing
