#pragma once

#include "engine/audio/AudioEngine.hpp"

#include <string>
#include <vector>

namespace stage::backend::headless {

// The null audio backend: plays nothing and records every call that reached it, in order. Calls the
// base class turned away (a missing file) never arrive here, so the record is what a real backend
// would have been asked to do. Also the host's fallback when no audio device opens.
class RecordingAudio final : public audio::AudioEngine {
public:
    enum class Op {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PreloadEffect,
        PlayEffect,
        StopAllEffects,
        MusicVolume,
        EffectsVolume
    };

    struct Call {
        Op op = Op::PlayMusic;
        // The caller's name and its resolved path; empty for stops and volumes.
        std::string name;
        std::string path;
        bool loop = false;
        // Seconds a PlayMusic rises from silence; 0 starts at full volume.
        float fadeIn = 0.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        // The new volume for MusicVolume and EffectsVolume.
        float volume = 0.0f;
    };

    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The names of the calls of kind `op`, in order.
    std::vector<std::string> namesOf(Op op) const;
    // The last music name started and not stopped since, or "".
    const std::string& playingMusic() const { return m_playingMusic; }

protected:
    bool doPreloadMusic(const std::string& name, const std::string& path) override;
    bool doPlayMusic(const std::string& name, const std::string& path, bool loop, float fadeInSeconds) override;
    void doStopMusic() override;
    bool doIsMusicPlaying() const override { return !m_playingMusic.empty(); }
    bool doPreloadEffect(const std::string& name, const std::string& path) override;
    bool doPlayEffect(const std::string& name, const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
    void doStopAllEffects() override;
    void doSetMusicVolume(float volume) override;
    void doSetEffectsVolume(float volume) override;

private:
    Call& record(Op op, const std::string& name = {}, const std::string& path = {});

    std::vector<Call> m_calls;
    std::string m_playingMusic;
};

} // namespace stage::backend::headless
