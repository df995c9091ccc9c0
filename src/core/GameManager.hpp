#pragma once

namespace spotdiff::core {

// The play state: started, paused, over. Every operation sets its flags first and then throws its
// event, unconditionally, so a listener sees the new state.
class GameManager {
public:
    static GameManager* getInstance();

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
    GameManager() = default;

    bool m_isStarted = false;
    bool m_isPaused = false;
    bool m_isOver = false;
};

// The singleton, null until the first getInstance().
extern GameManager* gManager;

} // namespace spotdiff::core
