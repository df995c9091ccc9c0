#pragma once

namespace spotdiff::core {

// The play state: started, paused, over. Every operation sets its flags first and then throws its
// event, unconditionally, so a listener sees the new state.
class GameManager {
public:
    // The live spotdiff::Services' game manager; aborts when none is live.
    static GameManager* getInstance();

    // Not started, not paused, not over.
    GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // started, not paused, not over; throws EVENT_GAME_START.
    void start();
    // paused; throws EVENT_GAME_PAUSE.
    void pause();
    // not paused; throws EVENT_GAME_RESUME.
    void resume();
    // not started, not paused, over; throws EVENT_GAME_BACK_HOME.
    void backHome();

    bool isStarted() const { return m_isStarted; }
    bool isPaused() const { return m_isPaused; }
    bool isOver() const { return m_isOver; }

private:
    bool m_isStarted = false;
    bool m_isPaused = false;
    bool m_isOver = false;
};

} // namespace spotdiff::core
