/*
 * Looks up the application object held by the engine that is current.
 */
#include "engine/scene/Application.hpp"

#include "engine/Engine.hpp"

namespace stage::scene {

Application* Application::getInstance() {
    return Engine::current("Application::getInstance").application();
}

} // namespace stage::scene
