#pragma once

#include "core/GameManager.hpp"
#include "core/ServiceSlot.hpp"
#include "data/DataCenter.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "platform/AdClock.hpp"
#include "platform/SoundManager.hpp"

namespace spotdiff {

// The game's services: one object that owns the game manager, the data centre, the game data, the
// level table, the sound manager and the interstitial clock. A host creates it after the engine's
// services (the store, the files and the audio it reads and drives) and destroys it before them;
// a test creates a fresh one per case. Each member's accessor (GameManager::getInstance() and the
// rest) returns the member of the one live Services, and aborts with a message when none is live.
//
// The members are created in the order they are declared below, each published to its accessor as
// soon as it exists, and destroyed in the reverse order. Creating the game data reads the stored
// tool counts and level, and the sound manager the stored sound switch: a Services reads the store
// it is created on. Only one may be live at a time (a second aborts); main thread only.
class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    core::GameManager& gameManager() { return m_gameManager.value; }
    data::DataCenter& dataCenter() { return m_dataCenter.value; }
    data::GameData& gameData() { return m_gameData.value; }
    data::LevelData& levelData() { return m_levelData.value; }
    platform::SoundManager& soundManager() { return m_soundManager.value; }
    platform::AdClock& adClock() { return m_adClock.value; }

private:
    // A member and its publication, which lasts exactly as long as the member.
    template <typename T> struct Published {
        explicit Published(const char* type) : slot(value, type) {}
        T value;
        core::ServiceSlot<T> slot;
    };

    Published<core::GameManager> m_gameManager{"GameManager"};
    Published<data::DataCenter> m_dataCenter{"DataCenter"};
    Published<data::GameData> m_gameData{"GameData"};
    Published<data::LevelData> m_levelData{"LevelData"};
    Published<platform::SoundManager> m_soundManager{"SoundManager"};
    Published<platform::AdClock> m_adClock{"AdClock"};
};

} // namespace spotdiff
