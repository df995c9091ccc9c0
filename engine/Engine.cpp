#include "engine/Engine.hpp"

#include <cstdio>
#include <cstdlib>

namespace stage {
namespace {

Engine* s_live = nullptr;

} // namespace

Engine::Registration::Registration(Engine* engine) {
    if (s_live) {
        std::fputs("stage::Engine: an engine is already live; destroy it before making another\n", stderr);
        std::abort();
    }
    s_live = engine;
}

Engine::Registration::~Registration() {
    s_live = nullptr;
}

Engine::Engine() : m_audio(audio::AudioEngine::makeSilent()) {
}

Engine::~Engine() {
    // The game goes first, then its scene leaves the stage while every other service is still up;
    // the members then go in the reverse of their order.
    m_application.reset();
    m_director.purge();
}

Engine& Engine::current(const char* accessor) {
    if (!s_live) {
        std::fprintf(stderr, "%s: no stage::Engine is live; the host (or the test) must create one first\n",
                     accessor);
        std::abort();
    }
    return *s_live;
}

Engine* Engine::peek() {
    return s_live;
}

void Engine::setAudio(std::unique_ptr<audio::AudioEngine> engine) {
    m_audio.reset();
    m_audio = engine ? std::move(engine) : audio::AudioEngine::makeSilent();
}

void Engine::setApplication(std::unique_ptr<scene::Application> application) {
    m_application = std::move(application);
}

} // namespace stage
