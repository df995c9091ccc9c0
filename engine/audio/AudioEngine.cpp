/*
 * Turns the public audio calls into backend hook calls. A play request is first reported to the
 * listener, then its name is resolved to a path and its numbers are checked, and only then does
 * the hook run; the current track, the preloaded names and the effect ids change only when that
 * hook returns true. Volumes are stored before their hook is called, so a backend that reads the
 * getter inside it sees the new value. The static accessors keep no instance of their own and go
 * through the current Engine.
 */
#include "engine/audio/AudioEngine.hpp"

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"

#include <algorithm>
#include <cmath>

namespace stage::audio {
namespace {

// What runs before a host installs a backend: the base-class bookkeeping, no sound.
class SilentAudio final : public AudioEngine {
protected:
    bool doPreloadMusic(const std::string&, const std::string&) override { return true; }
    bool doPlayMusic(const std::string&, const std::string&, bool, float) override { return true; }
    void doStopMusic() override {}
    bool doIsMusicPlaying() const override { return false; }
    bool doPreloadEffect(const std::string&, const std::string&) override { return true; }
    bool doPlayEffect(const std::string&, const std::string&, bool, float, float, float) override {
        return true;
    }
    void doStopAllEffects() override {}
    void doSetMusicVolume(float) override {}
    void doSetEffectsVolume(float) override {}
};

// Brings an argument into [low, high]; a non-number becomes `fallback`. Either case is logged,
// since it means a caller computed something it did not intend.
float sanitize(float value, float low, float high, float fallback, const char* what) {
    // This test has to come first: both comparisons below are false for a non-number, so it would
    // otherwise be returned unchanged.
    if (std::isnan(value)) {
        log("audio: %s is not a number, using %.2f", what, fallback);
        return fallback;
    }
    if (value < low || value > high) {
        const float clamped = std::clamp(value, low, high);
        log("audio: %s %.3f is outside [%.1f, %.1f], using %.2f", what, value, low, high, clamped);
        return clamped;
    }
    return value;
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    return Engine::current("AudioEngine::getInstance").audio();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    Engine::current("AudioEngine::setInstance").setAudio(std::move(engine));
}

std::unique_ptr<AudioEngine> AudioEngine::makeSilent() {
    return std::make_unique<SilentAudio>();
}

std::string AudioEngine::resolve(const std::string& name, const char* what) const {
    // An empty name skips the lookup and ends up logged as not found, like a missing file.
    std::string path = name.empty() ? std::string() : io::FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        log("audio: %s \"%s\" not found, nothing plays", what, name.c_str());
    }
    return path;
}

void AudioEngine::notify(AudioEventKind kind, const std::string& file) const {
    if (m_listener) {
        m_listener(AudioEvent{kind, file});
    }
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    const std::string path = resolve(name, "music");
    // The set is keyed by the caller's name, not the path, so a later query must use the same
    // spelling. Preloading a name again still reaches the backend but adds no second entry.
    if (!path.empty() && doPreloadMusic(name, path)) {
        m_preloadedMusic.insert(name);
    }
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop, float fadeInSeconds) {
    notify(AudioEventKind::Music, name);
    const std::string path = resolve(name, "music");
    // A non-number or negative fade is no fade.
    const float fade = fadeInSeconds > 0.f ? fadeInSeconds : 0.f;
    // When the file is missing or the backend refuses, the previous name stays in place, and no
    // stop is sent from here.
    if (!path.empty() && doPlayMusic(name, path, loop, fade)) {
        m_currentMusic = name;
    }
}

void AudioEngine::stopBackgroundMusic() {
    // The name is not cleared, so a second stop reports the same track again.
    notify(AudioEventKind::Stop, m_currentMusic);
    doStopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return doIsMusicPlaying();
}

void AudioEngine::preloadEffect(const std::string& name) {
    const std::string path = resolve(name, "effect");
    if (!path.empty() && doPreloadEffect(name, path)) {
        m_preloadedEffects.insert(name);
    }
}

unsigned int AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    notify(AudioEventKind::Effect, name);
    const std::string path = resolve(name, "effect");
    if (path.empty()) {
        return 0;
    }
    // Pitch has no natural upper bound; only a non-positive or non-number one is meaningless.
    if (!(pitch > 0.0f) || std::isinf(pitch)) {
        // The negated comparison also catches a non-number. For example, 0, -2 and infinity all
        // become 1.0, while 0.01 and 50 pass unchanged.
        log("audio: effect \"%s\" pitch %.3f is not a positive number, using 1.0", name.c_str(), pitch);
        pitch = 1.0f;
    }
    pan = sanitize(pan, -1.0f, 1.0f, 0.0f, "effect pan");
    gain = sanitize(gain, 0.0f, 1.0f, 1.0f, "effect gain");
    // A refused effect returns before the counter moves, so it uses up no id.
    if (!doPlayEffect(name, path, loop, pitch, pan, gain)) {
        return 0;
    }
    // Ids only need to tell plays apart; skip 0 when the counter wraps, since 0 means "nothing".
    if (++m_lastEffectId == 0) {
        // The counter is unsigned, so its largest value wraps to 0 and this second step makes the
        // id 1.
        ++m_lastEffectId;
    }
    return m_lastEffectId;
}

void AudioEngine::stopAllEffects() {
    doStopAllEffects();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Returning here also skips the hook; sanitize alone would fall back to the old volume and
    // still send it to the backend.
    if (std::isnan(volume)) {
        log("audio: music volume is not a number, keeping %.2f", m_musicVolume);
        return;
    }
    m_musicVolume = sanitize(volume, 0.0f, 1.0f, m_musicVolume, "music volume");
    doSetMusicVolume(m_musicVolume);
}

void AudioEngine::setEffectsVolume(float volume) {
    if (std::isnan(volume)) {
        log("audio: effects volume is not a number, keeping %.2f", m_effectsVolume);
        return;
    }
    // A volume of 1.5 is stored, and passed on, as 1.0.
    m_effectsVolume = sanitize(volume, 0.0f, 1.0f, m_effectsVolume, "effects volume");
    doSetEffectsVolume(m_effectsVolume);
}

} // namespace stage::audio
