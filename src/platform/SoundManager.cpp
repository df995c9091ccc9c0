/*
 * Chooses music and effects by file name and plays them through the engine's audio service, gated
 * by one in-memory copy of the player's sound switch. Music requests turn a type number into a
 * track first, while the named effect methods all pass through playEffect. Starting playback
 * checks the switch but stopping does not, so music can be silenced in either state. Changing the
 * switch updates the copy and the stored value together.
 */
#include "platform/SoundManager.hpp"

#include "core/ServiceSlot.hpp"
#include "data/UserData.hpp"
#include "engine/audio/AudioEngine.hpp"

namespace spotdiff::platform {

// A namespace-scope const is private to its source file by default; the extern declarations in the
// header are what let other files link to these names.
const char* const s_music_bgm_main = "bgm_main.mp3";
const char* const s_music_bgm = "bgm.mp3";
const char* const s_music_btn = "snd_btn.mp3";
const char* const s_music_wrong = "snd_wrong.mp3";
const char* const s_music_find = "find.mp3";
const char* const s_music_addstar = "snd_addstar.mp3";
const char* const s_music_freetip = "snd_freetip.mp3";
const char* const s_music_levelup = "snd_levelup.mp3";
const char* const s_music_timer = "snd_timer.mp3";
const char* const s_music_timeup = "snd_timeup.mp3";
const char* const s_music_go = "snd_go.mp3";

namespace {

stage::audio::AudioEngine& audio() {
    return stage::audio::AudioEngine::getInstance();
}

} // namespace

// The stored value takes the place of the member's default of true, so a player who turned sound
// off starts silent.
SoundManager::SoundManager() : m_isSoundOn(data::UserData::getSoundSwitch()) {
}

SoundManager* SoundManager::getInstance() {
    return &core::ServiceSlot<SoundManager>::get("SoundManager::getInstance()");
}

bool SoundManager::preload() {
    audio().preloadBackgroundMusic(s_music_bgm);
    audio().preloadBackgroundMusic(s_music_bgm_main);
    for (const char* effect : {s_music_btn, s_music_wrong, s_music_find, s_music_addstar, s_music_freetip,
                               s_music_levelup, s_music_timer, s_music_timeup, s_music_go}) {
        audio().preloadEffect(effect);
    }
    audio().setBackgroundMusicVolume(0.7f);
    audio().setEffectsVolume(1.0f);
    return true;
}

void SoundManager::setSoundSwitch(bool on, int type) {
    // The flag must change before playBGM runs, because playBGM tests it and would otherwise start
    // nothing when sound is being turned on.
    m_isSoundOn = on;
    data::UserData::setSoundSwitch(on);
    if (on) {
        playBGM(type);
    } else {
        stopBGM();
    }
}

namespace {

// Null marks a type without a track; both callers test for it before touching the audio engine, so
// an unknown type leaves the current music as it is.
const char* trackOf(int type) {
    return type == 1 ? s_music_bgm_main : type == 2 ? s_music_bgm : nullptr;
}

} // namespace

void SoundManager::playBGM(int type) {
    const char* track = trackOf(type);
    if (m_isSoundOn && track) {
        audio().playBackgroundMusic(track, true);
    }
}

void SoundManager::returnToBGM(int type) {
    const char* track = trackOf(type);
    if (!m_isSoundOn || !track) {
        return;
    }
    // Both conditions matter: the right track that is no longer playing has to be started again,
    // and a different track that is playing has to be replaced.
    if (audio().isBackgroundMusicPlaying() && audio().getCurrentMusic() == track) {
        return;
    }
    audio().playBackgroundMusic(track, true, kReturnFadeSeconds);
}

void SoundManager::stopBGM() {
    audio().stopBackgroundMusic();
}

void SoundManager::playEffect(const char* name) const {
    if (m_isSoundOn) {
        audio().playEffect(name, false, 1.0f, 0.0f, 1.0f);
    }
}

void SoundManager::playBtn() {
    playEffect(s_music_btn);
}

void SoundManager::playWrong() {
    playEffect(s_music_wrong);
}

void SoundManager::playFind() {
    playEffect(s_music_find);
}

void SoundManager::playAddStar() {
    playEffect(s_music_addstar);
}

void SoundManager::playFreeTip() {
    playEffect(s_music_freetip);
}

void SoundManager::playLevelUp() {
    playEffect(s_music_levelup);
}

void SoundManager::playTimer() {
    playEffect(s_music_timer);
}

void SoundManager::playTiemUp() {
    playEffect(s_music_timeup);
}

void SoundManager::playGo() {
    playEffect(s_music_go);
}

} // namespace spotdiff::platform
