#pragma once

#include "engine/Engine.hpp"
#include "support/TempStore.hpp"

#include <optional>

namespace spotdiff::testing {

// A live stage::Engine for one test, as a host makes it, with its store in a temporary folder: every
// service starts empty, and whatever the test leaves in them goes with it. Make it before anything
// of the engine is used (a fixture's first member).
class FreshEngine {
public:
    FreshEngine() = default;
    FreshEngine(const FreshEngine&) = delete;
    FreshEngine& operator=(const FreshEngine&) = delete;

    stage::Engine& engine() { return *m_engine; }
    TempStore& store() { return *m_store; }

    // A new launch on the same device: the engine ends and a fresh one starts, its store on the same
    // file. Whatever the test set up in the engine must be set up again.
    void relaunch() {
        const std::string folder = m_store->folder();
        m_engine.reset();
        m_engine.emplace();
        stage::io::UserDefault::setStoreDirectory(folder);
    }

private:
    std::optional<stage::Engine> m_engine{std::in_place};
    // Goes first, so the store is closed before its folder is removed.
    std::optional<TempStore> m_store{std::in_place};
};

} // namespace spotdiff::testing
