#pragma once

#include "engine/io/UserDefault.hpp"

#include <cstdint>
#include <memory>

namespace stage::io {

// One engine's user-default store: what the next open uses (the folder, the retry interval, the
// saving listener, the merge rules) and the open store itself, opened at first use and again after
// close(). Destroying the keeper closes the store. UserDefault's static calls act on the keeper of
// the live stage::Engine.
class StoreKeeper {
public:
    using Settings = UserDefault::Settings;

    StoreKeeper() = default;
    StoreKeeper(const StoreKeeper&) = delete;
    StoreKeeper& operator=(const StoreKeeper&) = delete;
    ~StoreKeeper() { close(); }

    // The store, opened now if it is closed.
    UserDefault& open();
    // The open store, or null.
    UserDefault* openStore() const { return m_store.get(); }
    // Closes the store (committing an open batch); the next open() opens the file again.
    void close() { m_store.reset(); }
    // Names the store open now: it differs for every store opened in the process (0 while closed),
    // so a batch begun on one store never ends on another.
    std::uint64_t generation() const { return m_store ? m_generation : 0; }

    Settings& settings() { return m_settings; }

private:
    Settings m_settings;
    std::unique_ptr<UserDefault> m_store;
    std::uint64_t m_generation = 0;
};

} // namespace stage::io
