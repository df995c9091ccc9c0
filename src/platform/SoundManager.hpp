#pragma once

namespace spotdiff::platform {

// Sound file names.
extern const char* const s_music_bgm_main;
extern const char* const s_music_bgm;
extern const char* const s_music_btn;
extern const char* const s_music_wrong;
extern const char* const s_music_find;
extern const char* const s_music_addstar;
extern const char* const s_music_freetip;
extern const char* const s_music_levelup;
extern const char* const s_music_timer;
extern const char* const s_music_timeup;
extern const char* const s_music_go;

// The one place that plays music and effects, through the engine's audio service. Holds the
// player's sound switch, which silences music and effects together; it is read from the user data
// once, when the manager is created, and written back whenever it changes.
class SoundManager {
public:
    // The live spotdiff::Services' sound manager; aborts when none is live.
    static SoundManager* getInstance();

    // Reads the stored switch.
    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    bool isSoundOpened() const { return m_isSoundOn; }

    // Preloads both music tracks and all nine effects, then sets music volume 0.7 and effects
    // volume 1.0. Returns true.
    bool preload();
    // Sets and stores the switch, then plays music `type` when on, else stops the music.
    void setSoundSwitch(bool on, int type);
    // Type 1 loops "bgm_main.mp3", type 2 loops "bgm.mp3", replacing the playing track; any other
    // type, or the switch off, does nothing.
    void playBGM(int type);
    // Music on the way back home: a track that already plays goes on where it is; another track is
    // replaced by `type`'s, rising from silence over kReturnFadeSeconds, never cut in at full volume.
    void returnToBGM(int type);
    static constexpr float kReturnFadeSeconds = 1.2f;
    // Stops the music whatever the switch; the track stays loaded.
    void stopBGM();

    // One-shot effects; each does nothing while the switch is off.
    void playBtn();
    void playWrong();
    void playFind();
    void playAddStar();
    void playFreeTip();
    void playLevelUp();
    void playTimer();
    void playTiemUp();
    void playGo();

private:
    void playEffect(const char* name) const;

    bool m_isSoundOn = true;
};

} // namespace spotdiff::platform
