#include "engine/backend/sdl/MixerAudio.hpp"

#include "engine/base/Log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace stage::backend::sdl {
namespace {

// Mix_OpenAudio and Mix_Init are process-wide; a second backend would share and then tear down
// the first one's device.
bool s_mixerOpen = false;

int mixLevel(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

void MixerAudio::MixDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

void MixerAudio::MixDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

std::unique_ptr<MixerAudio> MixerAudio::open() {
    if (s_mixerOpen) {
        log("audio: the mixer is already open; not opening a second one");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s)", SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        // Effects in other formats still work, so this is not a reason to go silent.
        log("audio: no MP3 decoder (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device at %d Hz (%s)", kFrequency, Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kVoices);
    s_mixerOpen = true;
    auto audio = std::unique_ptr<MixerAudio>(new MixerAudio());
    Mix_VolumeMusic(mixLevel(audio->getBackgroundMusicVolume()));
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Chunks and tracks must go while the mixer is still open.
    m_chunks.clear();
    m_tracks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_mixerOpen = false;
}

int MixerAudio::playingVoices() const {
    return Mix_Playing(-1);
}

int MixerAudio::musicLevel() const {
    return Mix_VolumeMusic(-1);
}

int MixerAudio::voiceLevel(int voice) const {
    if (voice < 0 || voice >= kVoices) {
        return -1;
    }
    return Mix_Volume(voice, -1);
}

_Mix_Music* MixerAudio::track(const std::string& name, const std::string& path) {
    if (auto it = m_tracks.find(path); it != m_tracks.end()) {
        return it->second.get();
    }
    MusicPtr music(Mix_LoadMUS(path.c_str()));
    if (!music) {
        log("audio: cannot load music \"%s\" from %s (%s)", name.c_str(), path.c_str(), Mix_GetError());
        return nullptr;
    }
    return m_tracks.emplace(path, std::move(music)).first->second.get();
}

Mix_Chunk* MixerAudio::chunk(const std::string& name, const std::string& path) {
    if (auto it = m_chunks.find(path); it != m_chunks.end()) {
        return it->second.get();
    }
    // The file is opened and closed here: SDL_mixer leaks a source it was asked to close when it
    // cannot decode it.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    ChunkPtr loaded(file ? Mix_LoadWAV_RW(file, 0) : nullptr);
    if (file) {
        SDL_RWclose(file);
    }
    if (!loaded) {
        log("audio: cannot load effect \"%s\" from %s (%s)", name.c_str(), path.c_str(), Mix_GetError());
        return nullptr;
    }
    return m_chunks.emplace(path, std::move(loaded)).first->second.get();
}

bool MixerAudio::doPreloadMusic(const std::string& name, const std::string& path) {
    return track(name, path) != nullptr;
}

bool MixerAudio::doPlayMusic(const std::string& name, const std::string& path, bool loop,
                             float fadeInSeconds) {
    _Mix_Music* music = track(name, path);
    if (!music) {
        return false;
    }
    // Both halt whatever track was playing, which is the replacement asked for.
    const int loops = loop ? -1 : 1;
    const int fadeMs = static_cast<int>(fadeInSeconds * 1000.f);
    const int failed = fadeMs > 0 ? Mix_FadeInMusic(music, loops, fadeMs) : Mix_PlayMusic(music, loops);
    if (failed != 0) {
        log("audio: cannot play music \"%s\" (%s)", name.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudio::doStopMusic() {
    Mix_HaltMusic();
}

bool MixerAudio::doIsMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

bool MixerAudio::doPreloadEffect(const std::string& name, const std::string& path) {
    return chunk(name, path) != nullptr;
}

bool MixerAudio::doPlayEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                              float pan, float gain) {
    if (pitch != 1.0f && !m_pitchLogged) {
        log("audio: pitch %.2f asked for \"%s\"; effects play at their recorded pitch", pitch, name.c_str());
        m_pitchLogged = true;
    }
    Mix_Chunk* sound = chunk(name, path);
    if (!sound) {
        return false;
    }
    // The voice is chosen here rather than by Mix_PlayChannel(-1) so its volume and panning are
    // set before it starts: the chunk is shared by every play of the file, so the gain has to
    // live on the voice. Everything runs on the main thread, so the free voice stays free.
    int voice = 0;
    while (voice < kVoices && Mix_Playing(voice) != 0) {
        ++voice;
    }
    if (voice == kVoices) {
        log("audio: all %d voices busy, skipping effect \"%s\"", kVoices, name.c_str());
        return false;
    }
    m_voiceGain[static_cast<std::size_t>(voice)] = gain;
    Mix_Volume(voice, mixLevel(gain * getEffectsVolume()));
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    // Centre (255, 255) unregisters the panning effect, so centred effects cost nothing extra.
    if (Mix_SetPanning(voice, left, right) == 0) {
        log("audio: cannot pan effect \"%s\" (%s)", name.c_str(), Mix_GetError());
    }
    if (Mix_PlayChannel(voice, sound, loop ? -1 : 0) < 0) {
        log("audio: cannot play effect \"%s\" (%s)", name.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudio::doStopAllEffects() {
    Mix_HaltChannel(-1);
}

void MixerAudio::doSetMusicVolume(float volume) {
    Mix_VolumeMusic(mixLevel(volume));
}

void MixerAudio::doSetEffectsVolume(float volume) {
    for (int voice = 0; voice < kVoices; ++voice) {
        Mix_Volume(voice, mixLevel(m_voiceGain[static_cast<std::size_t>(voice)] * volume));
    }
}

} // namespace stage::backend::sdl
