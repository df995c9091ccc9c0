#pragma once

#include "FuzzSupport.hpp"
#include "engine/Engine.hpp"
#include "engine/backend/sdl/MixerAudio.hpp"
#include "engine/io/FileUtils.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Loads arbitrary bytes as a sound file the way the game does, as an effect and as music, and
// plays and stops both, on SDL's dummy audio driver. A file that does not load plays nothing.
inline int fuzzSound(const std::uint8_t* data, std::size_t size) {
    using namespace spotdiff::fuzzing;
    static TempFolder folder("sound");
    static std::unique_ptr<stage::backend::sdl::MixerAudio> audio;
    static unsigned inputs = 0;
    // The mixer caches every file it loaded; a fresh one now and then keeps memory bounded.
    if (!audio || inputs % 64 == 0) {
        audio.reset();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = stage::backend::sdl::MixerAudio::open();
        require(audio != nullptr, "the mixer opens on the dummy driver");
    }
    // A new name per input: the caches are keyed by path.
    const std::string name = "fuzz-" + std::to_string(inputs++) + ".mp3";
    folder.write(name, asText(data, size));
    const stage::Engine engine;
    stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
    files.setAssetRoot(folder.path().string());
    files.setSearchPaths({});

    audio->preloadEffect(name);
    const unsigned id = audio->playEffect(name);
    require(id == 0 || audio->isEffectPreloaded(name), "an effect that plays was loaded");
    audio->stopAllEffects();
    audio->preloadBackgroundMusic(name);
    audio->playBackgroundMusic(name, false);
    audio->stopBackgroundMusic();
    folder.empty();
    return 0;
}
