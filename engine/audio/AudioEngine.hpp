#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace stage::audio {

// What an observer of the audio service is told: a music or effect play request, or a music stop.
enum class AudioEventKind { Music, Effect, Stop };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Music;
    // The name as the caller gave it ("bgm.mp3"); for Stop, the last music name played or "".
    std::string file;
};

// The engine's simple audio service: one background-music track and fire-and-forget effects.
//
// Names are resolved through FileUtils (search paths first). A name that resolves to nothing logs
// one line naming it and plays nothing. The base class owns everything a backend does not need to
// know: name resolution, the volumes, the preloaded names, effect ids and the listener; a backend
// only implements the protected hooks, which are called with a resolved, existing path.
//
// The live stage::Engine holds the installed one (`getInstance`/`setInstance`). Until a host
// installs a backend, it is a silent one that keeps the bookkeeping and plays nothing.
class AudioEngine {
public:
    using Listener = std::function<void(const AudioEvent&)>;

    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The live stage::Engine's audio engine.
    static AudioEngine& getInstance();
    // Installs `engine` there, destroying the previous one; null installs a fresh silent engine.
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    // One that keeps the bookkeeping and plays nothing.
    static std::unique_ptr<AudioEngine> makeSilent();

    void preloadBackgroundMusic(const std::string& name);
    // Starts `name`, replacing the track that is playing. `loop` repeats it until stopped. A positive
    // `fadeInSeconds` raises it from silence to the music volume over that time.
    void playBackgroundMusic(const std::string& name, bool loop, float fadeInSeconds = 0.f);
    // Stops the music; the track stays loaded for the next play.
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // The name of the last track started ("" before any); it may have been stopped since.
    const std::string& getCurrentMusic() const { return m_currentMusic; }

    void preloadEffect(const std::string& name);
    // Starts one effect. `pitch` 1.0 is the recorded pitch, `pan` runs from -1 (left) through 0
    // (centre) to 1 (right), `gain` from 0 to 1 scales the effects volume. Returns a non-zero id
    // when the effect started, 0 when nothing plays (missing file, no free voice).
    unsigned int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopAllEffects();

    // Volumes run from 0 to 1; values outside are clamped, a non-number is logged and ignored.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // Whether a preload of `name` found its file.
    bool isBackgroundMusicPreloaded(const std::string& name) const { return m_preloadedMusic.contains(name); }
    bool isEffectPreloaded(const std::string& name) const { return m_preloadedEffects.contains(name); }

    // Told of every play and stop request, before the backend acts and whether or not the file
    // exists, so an observer sees what the game asked for on every backend. Empty clears it.
    void setListener(Listener listener) { m_listener = std::move(listener); }

protected:
    AudioEngine() = default;

    // Backend hooks. `name` is the caller's name (for log lines), `path` its resolved file.
    // A preload or play hook returns false when the backend could not load or start the sound.
    virtual bool doPreloadMusic(const std::string& name, const std::string& path) = 0;
    // `fadeInSeconds` is 0 or more.
    virtual bool doPlayMusic(const std::string& name, const std::string& path, bool loop, float fadeInSeconds) = 0;
    virtual void doStopMusic() = 0;
    virtual bool doIsMusicPlaying() const = 0;
    virtual bool doPreloadEffect(const std::string& name, const std::string& path) = 0;
    // `pan` is within [-1, 1] and `gain` within [0, 1]; the effects volume is getEffectsVolume().
    virtual bool doPlayEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                              float pan, float gain) = 0;
    virtual void doStopAllEffects() = 0;
    // Called after the stored volume has changed; the new value is the getter's.
    virtual void doSetMusicVolume(float volume) = 0;
    virtual void doSetEffectsVolume(float volume) = 0;

private:
    // The resolved path of `name`, or "" after logging that `what` named a missing file.
    std::string resolve(const std::string& name, const char* what) const;
    void notify(AudioEventKind kind, const std::string& file) const;

    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::set<std::string> m_preloadedMusic;
    std::set<std::string> m_preloadedEffects;
    std::string m_currentMusic;
    unsigned int m_lastEffectId = 0;
    Listener m_listener;
};

} // namespace stage::audio
