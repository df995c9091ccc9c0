/*
 * Turns each change of the play state into an event without data. Listeners run inside the throw,
 * so one may call back into the manager, and the flags may already have moved on when the outer
 * call returns.
 */
#include "core/GameManager.hpp"

#include "core/GameEvent.hpp"
#include "core/ServiceSlot.hpp"

namespace spotdiff::core {

GameManager* GameManager::getInstance() {
    return &ServiceSlot<GameManager>::get("GameManager::getInstance()");
}

void GameManager::start() {
    m_isStarted = true;
    m_isPaused = false;
    m_isOver = false;
    GameEvent::throwEvent(EVENT_GAME_START, nullptr);
}

void GameManager::pause() {
    m_isPaused = true;
    GameEvent::throwEvent(EVENT_GAME_PAUSE, nullptr);
}

void GameManager::resume() {
    m_isPaused = false;
    GameEvent::throwEvent(EVENT_GAME_RESUME, nullptr);
}

void GameManager::backHome() {
    m_isStarted = false;
    m_isPaused = false;
    m_isOver = true;
    GameEvent::throwEvent(EVENT_GAME_BACK_HOME, nullptr);
}

} // namespace spotdiff::core
