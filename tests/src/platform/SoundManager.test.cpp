/*
 * Checks what SoundManager asks of the audio engine, using an engine that records calls. The
 * manager reads the sound switch from UserData when it is created, so a test first stores the
 * switch and then calls fresh(). With the switch on, music loops and effects play once; with it
 * off, requests to play stop at the manager, but stopping music still goes through. Changing the
 * switch stores it and starts or stops the music at once.
 */
#include "platform/SoundManager.hpp"

#include "data/UserData.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/io/UserDefault.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using spotdiff::data::UserData;
using spotdiff::platform::SoundManager;
using stage::audio::AudioEngine;
using stage::backend::headless::RecordingAudio;
using Op = RecordingAudio::Op;
using stage::io::FileUtils;
using stage::io::UserDefault;

// The order counts: the preload test compares the recorded effect names with this list one by one.
const std::vector<std::string> kEffectFiles = {"snd_btn.mp3",     "snd_wrong.mp3",   "find.mp3",
                                               "snd_addstar.mp3", "snd_freetip.mp3", "snd_levelup.mp3",
                                               "snd_timer.mp3",   "snd_timeup.mp3",  "snd_go.mp3"};

struct EffectCase {
    const char* method;
    void (SoundManager::*play)();
    const char* file;
};

// Pairs each play method with the file it must request. playEverything() goes through this table
// and the expected names are taken from it in the same order.
const std::vector<EffectCase> kEffects = {
    {"playBtn", &SoundManager::playBtn, "snd_btn.mp3"},
    {"playWrong", &SoundManager::playWrong, "snd_wrong.mp3"},
    {"playFind", &SoundManager::playFind, "find.mp3"},
    {"playAddStar", &SoundManager::playAddStar, "snd_addstar.mp3"},
    {"playFreeTip", &SoundManager::playFreeTip, "snd_freetip.mp3"},
    {"playLevelUp", &SoundManager::playLevelUp, "snd_levelup.mp3"},
    {"playTimer", &SoundManager::playTimer, "snd_timer.mp3"},
    {"playTiemUp", &SoundManager::playTiemUp, "snd_timeup.mp3"},
    {"playGo", &SoundManager::playGo, "snd_go.mp3"},
};

// Every sound file under "<root>/music", a fresh store, a recording audio engine, and no sound
// manager yet, so each test decides what is stored before the manager reads it.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests running side by side do not share a
        // folder. Removing it first clears what an aborted run may have left.
        m_dir =
            fs::temp_directory_path() /
            ("sound-manager-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "assets/music");
        std::vector<std::string> files = kEffectFiles;
        files.insert(files.end(), {"bgm_main.mp3", "bgm.mp3"});
        for (const std::string& file : files) {
            // The files only have to exist; one byte is not a playable sound.
            std::ofstream(m_dir / "assets/music" / file) << "x";
        }
        FileUtils::getInstance().setAssetRoot((m_dir / "assets").string());
        FileUtils::getInstance().setSearchPaths({"music"});
        auto recording = std::make_unique<RecordingAudio>();
        // Keeps a plain pointer before ownership moves to AudioEngine. It is valid only as long as
        // this engine stays installed.
        m_rec = recording.get();
        AudioEngine::setInstance(std::move(recording));
    }

    void TearDown() override {
        m_sound.reset();
        fs::remove_all(m_dir);
    }

    // A manager created from what is stored now, in place of the last one.
    SoundManager& fresh() {
        // The previous manager is destroyed here, so a reference obtained from an earlier call
        // must no longer be used.
        m_sound.reset();
        return m_sound.emplace();
    }

    void playEverything(SoundManager& sound) {
        // Covers the two valid types, 1 and 2, and the values just outside them.
        for (int type = -1; type <= 3; ++type) {
            sound.playBGM(type);
        }
        for (const EffectCase& e : kEffects) {
            (sound.*e.play)();
        }
    }

    spotdiff::testing::FreshEngine m_engine;
    fs::path m_dir;
    RecordingAudio* m_rec = nullptr;
    std::optional<SoundManager> m_sound;
};

TEST_F(SoundManagerTest, AFreshInstallStartsWithTheSwitchOn) {
    const SoundManager* sound = &fresh();
    EXPECT_TRUE(sound->isSoundOpened());
    EXPECT_TRUE(UserData::getSoundSwitch());
}

TEST_F(SoundManagerTest, PreloadLoadsEverySoundInOrderThenSetsTheVolumes) {
    EXPECT_TRUE(fresh().preload());
    const auto& calls = m_rec->calls();
    // Thirteen calls are two music preloads, nine effect preloads and two volume settings.
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(m_rec->namesOf(Op::PreloadMusic), (std::vector<std::string>{"bgm.mp3", "bgm_main.mp3"}));
    EXPECT_EQ(m_rec->namesOf(Op::PreloadEffect), kEffectFiles);
    // The name lists above show the order within each kind only; this loop shows that both music
    // files come before the first effect.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(calls[i].op, i < 2 ? Op::PreloadMusic : Op::PreloadEffect) << i;
    }
    EXPECT_EQ(calls[11].op, Op::MusicVolume);
    EXPECT_FLOAT_EQ(calls[11].volume, 0.7f);
    EXPECT_EQ(calls[12].op, Op::EffectsVolume);
    EXPECT_FLOAT_EQ(calls[12].volume, 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.7f);
    EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicPreloaded("bgm_main.mp3"));
    EXPECT_TRUE(AudioEngine::getInstance().isEffectPreloaded("snd_go.mp3"));
}

TEST_F(SoundManagerTest, WithTheSwitchOnMusicLoopsAndEffectsPlayOnceCentred) {
    SoundManager& sound = fresh();
    playEverything(sound);
    // Only types 1 and 2 name a track.
    EXPECT_EQ(m_rec->namesOf(Op::PlayMusic), (std::vector<std::string>{"bgm_main.mp3", "bgm.mp3"}));
    // Type 3 is requested after type 2, so an unknown type must leave the current music playing
    // rather than stop it.
    EXPECT_EQ(m_rec->playingMusic(), "bgm.mp3");
    std::vector<std::string> played;
    for (const auto& call : m_rec->calls()) {
        if (call.op == Op::PlayMusic) {
            EXPECT_TRUE(call.loop) << call.name;
        } else if (call.op == Op::PlayEffect) {
            played.push_back(call.name);
            EXPECT_FALSE(call.loop) << call.name;
            EXPECT_FLOAT_EQ(call.pitch, 1.0f) << call.name;
            EXPECT_FLOAT_EQ(call.pan, 0.0f) << call.name;
            EXPECT_FLOAT_EQ(call.gain, 1.0f) << call.name;
        }
    }
    std::vector<std::string> want;
    for (const EffectCase& e : kEffects) {
        want.push_back(e.file);
    }
    EXPECT_EQ(played, want);
    sound.stopBGM();
    EXPECT_EQ(m_rec->playingMusic(), "");
}

TEST_F(SoundManagerTest, WithTheSwitchOffNothingPlaysButStopStillStops) {
    // Has to be stored before fresh(), because an existing manager would not notice the change.
    UserData::setSoundSwitch(false);
    SoundManager& sound = fresh();
    EXPECT_FALSE(sound.isSoundOpened());
    playEverything(sound);
    // The empty record means that the requests end in the manager and do not reach the engine, not
    // even at zero volume.
    EXPECT_TRUE(m_rec->calls().empty());
    // Stopping does not depend on the switch, so music can be silenced in either state.
    sound.stopBGM();
    ASSERT_EQ(m_rec->calls().size(), 1u);
    EXPECT_EQ(m_rec->calls()[0].op, Op::StopMusic);
}

TEST_F(SoundManagerTest, TheSwitchIsStoredAndStartsOrStopsTheRequestedMusic) {
    struct Case {
        bool startOn;
        bool on;
        int type;
        const char* wantPlayed; // null: no music started
        bool wantStop;
    };
    // The calls do not depend on whether the switch really changes: on to on still starts the
    // track, and off to off still sends a stop. Turning it on with type 3 is stored as usual but
    // starts nothing, since that type has no track.
    const std::vector<Case> cases = {
        {false, true, 2, "bgm.mp3", false},     {false, true, 1, "bgm_main.mp3", false},
        {true, true, 1, "bgm_main.mp3", false}, {false, true, 3, nullptr, false},
        {true, false, 1, nullptr, true},        {true, false, 2, nullptr, true},
        {false, false, 1, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.startOn << " -> " << c.on << ", type " << c.type);
        UserData::setSoundSwitch(c.startOn);
        SoundManager& sound = fresh();
        m_rec->clearCalls();
        sound.setSoundSwitch(c.on, c.type);
        EXPECT_EQ(sound.isSoundOpened(), c.on);
        EXPECT_EQ(UserData::getSoundSwitch(), c.on);
        const auto played = m_rec->namesOf(Op::PlayMusic);
        if (c.wantPlayed) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0], c.wantPlayed);
            EXPECT_TRUE(m_rec->calls().back().loop);
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(m_rec->namesOf(Op::StopMusic).size(), c.wantStop ? 1u : 0u);
        // The next run starts from what was stored.
        EXPECT_EQ(fresh().isSoundOpened(), c.on);
    }
}

// Coming back home: the home music that plays goes on without a restart; after the relay music, or
// after silence, it rises from silence instead of cutting in.
TEST_F(SoundManagerTest, ReturningHomeKeepsOrFadesInTheMusic) {
    SoundManager& sound = fresh();
    struct Step {
        const char* before;      // the track playing, or null for none
        const char* wantStarted; // null: nothing started
    };
    const Step steps[] = {{nullptr, "bgm_main.mp3"}, {"bgm_main.mp3", nullptr}, {"bgm.mp3", "bgm_main.mp3"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before ? s.before : "silence");
        // Stops the track left by the previous step, so that each step begins from the state it
        // names.
        sound.stopBGM();
        if (s.before) {
            sound.playBGM(std::string(s.before) == "bgm.mp3" ? 2 : 1);
        }
        // Removes the calls made while preparing the step, so what is recorded next comes from
        // returnToBGM alone. The playing track is not forgotten: in the second step nothing new
        // starts, yet bgm_main.mp3 must still be reported as playing.
        m_rec->clearCalls();
        sound.returnToBGM(1);
        EXPECT_EQ(m_rec->playingMusic(), "bgm_main.mp3");
        const auto started = m_rec->namesOf(Op::PlayMusic);
        ASSERT_EQ(started.size(), s.wantStarted ? 1u : 0u);
        if (s.wantStarted) {
            EXPECT_TRUE(m_rec->calls().back().loop);
            // The fade is part of the call that starts the track, and that call is the last one
            // recorded, so no separate volume change follows it.
            EXPECT_FLOAT_EQ(m_rec->calls().back().fadeIn, SoundManager::kReturnFadeSeconds);
        }
    }
    UserData::setSoundSwitch(false);
    SoundManager& off = fresh();
    m_rec->clearCalls();
    // With the switch off, returning home must neither start the music nor send any other call to
    // the engine.
    off.returnToBGM(1);
    EXPECT_TRUE(m_rec->calls().empty());
}

} // namespace
