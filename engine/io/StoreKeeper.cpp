#include "engine/io/StoreKeeper.hpp"

#include <atomic>

namespace stage::io {
namespace {

// Counts the stores opened in the process, across engines.
std::atomic<std::uint64_t> s_opened{0};

} // namespace

UserDefault& StoreKeeper::open() {
    if (!m_store) {
        m_store.reset(new UserDefault(m_settings));
        m_generation = ++s_opened;
    }
    return *m_store;
}

} // namespace stage::io
