#pragma once

#include "engine/audio/AudioEngine.hpp"

#include <array>
#include <map>
#include <memory>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace stage::backend::sdl {

// The SDL2_mixer audio backend: music streamed from its file (MP3), effects decoded once into
// chunks cached by resolved path and mixed on a fixed set of voices.
//
// Only one can be open at a time, since the mixer and its device are process-wide. Pitch is not
// supported: effects always play at their recorded pitch (logged once if asked otherwise). An
// effect asked for while every voice is busy is skipped with a log line.
class MixerAudio final : public audio::AudioEngine {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kVoices = 16;

    // Opens the default audio device at 44.1 kHz stereo. Returns null after logging the SDL error
    // when there is no usable device (or a mixer is already open); the host then installs a
    // silent backend instead.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;

    // What the mixer is doing, for diagnostics and tests. Levels are SDL_mixer's 0..128.
    int playingVoices() const;
    int musicLevel() const;
    // The level of `voice` (0..kVoices-1), or -1 outside that range.
    int voiceLevel(int voice) const;
    std::size_t cachedEffects() const { return m_chunks.size(); }
    std::size_t cachedTracks() const { return m_tracks.size(); }

protected:
    bool doPreloadMusic(const std::string& name, const std::string& path) override;
    bool doPlayMusic(const std::string& name, const std::string& path, bool loop,
                     float fadeInSeconds) override;
    void doStopMusic() override;
    bool doIsMusicPlaying() const override;
    bool doPreloadEffect(const std::string& name, const std::string& path) override;
    bool doPlayEffect(const std::string& name, const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
    void doStopAllEffects() override;
    void doSetMusicVolume(float volume) override;
    void doSetEffectsVolume(float volume) override;

private:
    struct MixDeleter {
        void operator()(_Mix_Music* music) const;
        void operator()(Mix_Chunk* chunk) const;
    };
    using MusicPtr = std::unique_ptr<_Mix_Music, MixDeleter>;
    using ChunkPtr = std::unique_ptr<Mix_Chunk, MixDeleter>;

    MixerAudio() = default;
    _Mix_Music* track(const std::string& name, const std::string& path);
    Mix_Chunk* chunk(const std::string& name, const std::string& path);

    std::map<std::string, MusicPtr> m_tracks;
    std::map<std::string, ChunkPtr> m_chunks;
    // The gain each voice was last started with, so an effects-volume change reaches effects
    // already playing.
    std::array<float, kVoices> m_voiceGain{};
    bool m_pitchLogged = false;
};

} // namespace stage::backend::sdl
