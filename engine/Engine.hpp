#pragma once

#include "engine/audio/AudioEngine.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/StoreKeeper.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Application.hpp"
#include "engine/scene/Director.hpp"

#include <memory>

namespace stage {

// The engine's services for one run of the game: the store, the file look-up, the texture and
// sprite-frame caches, the audio engine, the director and the application. The host creates one
// before anything of the engine is used and destroys it when the game has ended; tests make a fresh
// one per case. At most one is live at a time.
//
// The services' accessors (scene::Director::getInstance(), io::UserDefault::getInstance(), ...)
// return the members of the live engine, and abort with a message naming the accessor when none is
// live. Members are made in the order they are declared and go in the reverse order: the
// application and the director's scene tree first (while the sounds, textures and the store they
// use are still there), then the audio, the sprite frames before the textures they hold, the
// file look-up, and last the store, after everything that writes to it.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The live engine; aborts, naming `accessor`, when there is none.
    static Engine& current(const char* accessor);
    // The live engine or null (for clean-up paths such as node destructors).
    static Engine* peek();

    io::StoreKeeper& store() { return m_store; }
    io::FileUtils& files() { return m_files; }
    render::TextureCache& textures() { return m_textures; }
    render::SpriteFrameCache& spriteFrames() { return m_spriteFrames; }
    audio::AudioEngine& audio() { return *m_audio; }
    scene::Director& director() { return m_director; }
    // Null until the game's start-up hook installs one.
    scene::Application* application() { return m_application.get(); }

    // Replaces the audio engine; the old one is destroyed first, so a real backend releases its
    // device before the next opens. Null installs a silent engine.
    void setAudio(std::unique_ptr<audio::AudioEngine> engine);
    // Installs the game's application, replacing (and destroying) any earlier one.
    void setApplication(std::unique_ptr<scene::Application> application);

private:
    // Makes this the live engine while it exists; first in, last out.
    struct Registration {
        explicit Registration(Engine* engine);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
    };

    Registration m_registration{this};
    io::StoreKeeper m_store;
    io::FileUtils m_files;
    render::TextureCache m_textures;
    render::SpriteFrameCache m_spriteFrames;
    std::unique_ptr<audio::AudioEngine> m_audio;
    scene::Director m_director;
    std::unique_ptr<scene::Application> m_application;
};

} // namespace stage
