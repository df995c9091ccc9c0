/*
 * Keeps a pointer to the most recently constructed Application; destroying an older one leaves the
 * newer registration in place.
 */
#include "engine/scene/Application.hpp"

namespace stage::scene {
namespace {

Application* s_application = nullptr;

} // namespace

Application::Application() { s_application = this; }

Application::~Application() {
    if (s_application == this) {
        s_application = nullptr;
    }
}

Application* Application::getInstance() { return s_application; }

} // namespace stage::scene
