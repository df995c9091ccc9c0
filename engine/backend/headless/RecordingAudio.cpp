/*
 * Keeps an ordered log of the backend hooks that were called, plus the name of the track that
 * counts as playing. Each hook that is logged goes through record, which appends an entry and
 * hands it back for the remaining fields to be filled in. The preload and play hooks return true,
 * so the base class does its bookkeeping as if sound had started. Clearing the log leaves the
 * playing track untouched.
 */
#include "engine/backend/headless/RecordingAudio.hpp"

namespace stage::backend::headless {

// Repeated names are kept, one for each matching call.
std::vector<std::string> RecordingAudio::namesOf(Op op) const {
    std::vector<std::string> names;
    for (const Call& call : m_calls) {
        if (call.op == op) {
            names.push_back(call.name);
        }
    }
    return names;
}

// The returned reference points into m_calls, so it must be used before the next record or
// clearCalls, either of which can invalidate it.
RecordingAudio::Call& RecordingAudio::record(Op op, const std::string& name, const std::string& path) {
    Call& call = m_calls.emplace_back();
    call.op = op;
    call.name = name;
    call.path = path;
    return call;
}

bool RecordingAudio::doPreloadMusic(const std::string& name, const std::string& path) {
    record(Op::PreloadMusic, name, path);
    return true;
}

bool RecordingAudio::doPlayMusic(const std::string& name, const std::string& path, bool loop,
                                 float fadeInSeconds) {
    Call& call = record(Op::PlayMusic, name, path);
    call.loop = loop;
    call.fadeIn = fadeInSeconds;
    // A track that does not loop would end on its own; without a clock here, it counts as
    // playing until stopped or replaced.
    m_playingMusic = name;
    return true;
}

void RecordingAudio::doStopMusic() {
    record(Op::StopMusic);
    // An empty name is what makes doIsMusicPlaying return false.
    m_playingMusic.clear();
}

bool RecordingAudio::doPreloadEffect(const std::string& name, const std::string& path) {
    record(Op::PreloadEffect, name, path);
    return true;
}

bool RecordingAudio::doPlayEffect(const std::string& name, const std::string& path, bool loop, float pitch,
                                  float pan, float gain) {
    Call& call = record(Op::PlayEffect, name, path);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    return true;
}

void RecordingAudio::doStopAllEffects() {
    record(Op::StopAllEffects);
}

void RecordingAudio::doSetMusicVolume(float volume) {
    record(Op::MusicVolume).volume = volume;
}

void RecordingAudio::doSetEffectsVolume(float volume) {
    record(Op::EffectsVolume).volume = volume;
}

} // namespace stage::backend::headless
