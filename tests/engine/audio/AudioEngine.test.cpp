/*
 * Checks the audio engine through a backend that records the calls reaching it instead of playing
 * them. Each test asks for sounds by name and compares three things: the recorded calls, the lines
 * sent to the log, and the state the engine reports back. Names are looked up by FileUtils in a
 * small asset folder built for the test. Some tests swap the recorder for the silent engine, which
 * must keep the same bookkeeping and send the same listener events.
 */
#include "engine/audio/AudioEngine.hpp"
#include "engine/backend/headless/RecordingAudio.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using stage::audio::AudioEngine;
using stage::audio::AudioEvent;
using stage::audio::AudioEventKind;
using stage::backend::headless::RecordingAudio;
using Op = RecordingAudio::Op;
using stage::io::FileUtils;

// An asset root with "music/bgm.mp3", "music/snd_btn.mp3" and "root.mp3", a recording engine
// installed as the instance, and every engine log line captured.
class AudioEngineTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        // Named after the running test, so tests do not share a folder. Anything an interrupted
        // run left there is removed first.
        m_root =
            fs::temp_directory_path() /
            ("audio-engine-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "music");
        for (const char* file : {"music/bgm.mp3", "music/snd_btn.mp3", "root.mp3"}) {
            std::ofstream(m_root / file) << "x";
        }
        FileUtils::getInstance().setAssetRoot(m_root.string());
        FileUtils::getInstance().setSearchPaths({"music"});
        auto recording = std::make_unique<RecordingAudio>();
        // The instance takes ownership in the next step, so this pointer is only borrowed. Do not
        // use it once setInstance has been called again.
        m_rec = recording.get();
        AudioEngine::setInstance(std::move(recording));
        stage::setLogSink([this](std::string_view, std::string_view line) { m_log.emplace_back(line); });
    }

    void TearDown() override {
        // The sink writes into this fixture, so it is taken out before the fixture goes away.
        stage::setLogSink({});
        fs::remove_all(m_root);
    }

    AudioEngine& audio() { return AudioEngine::getInstance(); }

    fs::path m_root;
    RecordingAudio* m_rec = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(AudioEngineTest, MissingFilesLogOneLineNamingThemAndReachNoBackend) {
    // One way of asking for a sound, so that each missing name can be tried against all four
    // requests.
    struct Case {
        const char* what;
        std::function<void(AudioEngine&, const std::string&)> call;
    };
    const std::vector<Case> cases = {
        {"preload music", [](AudioEngine& a, const std::string& n) { a.preloadBackgroundMusic(n); }},
        {"play music", [](AudioEngine& a, const std::string& n) { a.playBackgroundMusic(n, true); }},
        {"preload effect", [](AudioEngine& a, const std::string& n) { a.preloadEffect(n); }},
        {"play effect", [](AudioEngine& a, const std::string& n) { EXPECT_EQ(a.playEffect(n), 0u); }},
    };
    // Absent, a folder rather than a file, and names that would leave the asset root.
    const std::vector<std::string> names = {"nope.mp3", "music", "../music/bgm.mp3",
                                            (m_root / "music/bgm.mp3").string()};
    for (const Case& c : cases) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(c.what) + " " + name);
            m_log.clear();
            c.call(audio(), name);
            ASSERT_EQ(m_log.size(), 1u);
            // The quotes are part of the search, so "music" is not satisfied by a line that only
            // mentions a longer path.
            EXPECT_NE(m_log[0].find("\"" + name + "\""), std::string::npos) << m_log[0];
            // The record is not cleared between rounds, so this also covers every earlier request.
            EXPECT_TRUE(m_rec->calls().empty());
            EXPECT_FALSE(audio().isBackgroundMusicPreloaded(name));
            EXPECT_FALSE(audio().isEffectPreloaded(name));
        }
    }
    m_log.clear();
    // An empty name is refused like a missing file, with one line and no call.
    audio().playBackgroundMusic("", true);
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(m_rec->calls().empty());
}

// "bgm.mp3" and "snd_btn.mp3" are found in the "music" search path. "root.mp3" is not there, so it
// falls back to the asset root.
TEST_F(AudioEngineTest, NamesResolveThroughTheSearchPathsBeforeTheRoot) {
    audio().preloadBackgroundMusic("bgm.mp3");
    audio().preloadEffect("root.mp3");
    audio().playEffect("snd_btn.mp3");
    ASSERT_EQ(m_rec->calls().size(), 3u);
    EXPECT_EQ(fs::path(m_rec->calls()[0].path), m_root / "music" / "bgm.mp3");
    EXPECT_EQ(fs::path(m_rec->calls()[1].path), m_root / "root.mp3");
    EXPECT_EQ(fs::path(m_rec->calls()[2].path), m_root / "music" / "snd_btn.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPreloaded("bgm.mp3"));
    // Music and effects are kept apart: preloading a file as one does not mark it as the other.
    EXPECT_FALSE(audio().isEffectPreloaded("bgm.mp3"));
    EXPECT_TRUE(audio().isEffectPreloaded("root.mp3"));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(AudioEngineTest, MusicReplacesTheTrackAndStopKeepsItLoaded) {
    audio().preloadBackgroundMusic("bgm.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("bgm.mp3", true);
    audio().playBackgroundMusic("root.mp3", false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The recorder gives back the name that was asked for, not the resolved path.
    EXPECT_EQ(m_rec->playingMusic(), "root.mp3");
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicPreloaded("bgm.mp3"));

    // A missing track leaves the playing one alone.
    audio().playBackgroundMusic("bgm.mp3", true);
    audio().playBackgroundMusic("nope.mp3", true);
    EXPECT_EQ(m_rec->playingMusic(), "bgm.mp3");

    const auto& calls = m_rec->calls();
    // Preload, play, play, stop, play. Replacing a track sends no stop of its own, and the missing
    // track adds no call.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].op, Op::PlayMusic);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FALSE(calls[2].loop);
    EXPECT_EQ(calls[3].op, Op::StopMusic);
}

TEST_F(AudioEngineTest, EffectArgumentsAreKeptInRangeAndIdsTellPlaysApart) {
    // The arguments given, the values the backend should receive, and whether a log line is
    // expected.
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
        bool logs;
    };
    const float nan = std::nanf("");
    // Pan is held to -1 to 1 and gain to 0 to 1, with the limits themselves accepted silently. A
    // pan of -3 with a gain of 2 arrives as -1 and 1. Pitch 0 becomes 1, and arguments that are
    // not numbers become pitch 1, pan 0 and gain 1.
    const std::vector<Case> cases = {
        {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, false},  {1.5f, -1.0f, 0.0f, 1.5f, -1.0f, 0.0f, false},
        {1.0f, -3.0f, 2.0f, 1.0f, -1.0f, 1.0f, true}, {1.0f, 1.5f, -0.5f, 1.0f, 1.0f, 0.0f, true},
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, true},   {nan, nan, nan, 1.0f, 0.0f, 1.0f, true},
    };
    std::vector<unsigned int> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pitch << " " << c.pan << " " << c.gain);
        m_log.clear();
        m_rec->clearCalls();
        ids.push_back(audio().playEffect("snd_btn.mp3", true, c.pitch, c.pan, c.gain));
        ASSERT_EQ(m_rec->calls().size(), 1u);
        const auto& call = m_rec->calls()[0];
        EXPECT_TRUE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(call.pan, c.wantPan);
        EXPECT_FLOAT_EQ(call.gain, c.wantGain);
        // Only whether something was logged is checked, since one play can have several arguments
        // out of range.
        EXPECT_EQ(!m_log.empty(), c.logs);
    }
    // Compares each id with all earlier ones. Every play counts as a new one, though the file is
    // the same each time.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(ids[i], ids[j]);
        }
    }
    audio().stopAllEffects();
    EXPECT_EQ(m_rec->calls().back().op, Op::StopAllEffects);
}

TEST_F(AudioEngineTest, VolumesClampAndANonNumberKeepsTheOldValue) {
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    struct Case {
        float in, want;
        bool logs;
    };
    // Values outside 0 to 1 are clamped and logged. The last entry matters beyond the loop: 0.25
    // is the volume that must survive the attempt with a non-number.
    const std::vector<Case> cases = {{0.7f, 0.7f, false},
                                     {0.0f, 0.0f, false},
                                     {1.5f, 1.0f, true},
                                     {-0.1f, 0.0f, true},
                                     {0.25f, 0.25f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        m_log.clear();
        m_rec->clearCalls();
        audio().setBackgroundMusicVolume(c.in);
        audio().setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), c.want);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), c.want);
        ASSERT_EQ(m_rec->calls().size(), 2u);
        EXPECT_EQ(m_rec->calls()[0].op, Op::MusicVolume);
        EXPECT_FLOAT_EQ(m_rec->calls()[0].volume, c.want);
        EXPECT_EQ(m_rec->calls()[1].op, Op::EffectsVolume);
        EXPECT_FLOAT_EQ(m_rec->calls()[1].volume, c.want);
        // Both setters get the same value, so a clamped one logs twice, once for each.
        EXPECT_EQ(m_log.size(), c.logs ? 2u : 0u);
    }
    m_log.clear();
    m_rec->clearCalls();
    audio().setBackgroundMusicVolume(std::nanf(""));
    audio().setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.25f);
    // Unlike a clamped value, a non-number is not passed on to the backend at all.
    EXPECT_TRUE(m_rec->calls().empty());
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(AudioEngineTest, ListenerHearsEveryPlayAndStopRequestOnAnyBackend) {
    std::vector<AudioEvent> events;
    auto listen = [&](const AudioEvent& e) { events.push_back(e); };
    // Preloading and setting a volume are in the script to show that they raise no event.
    auto script = [](AudioEngine& a) {
        a.preloadEffect("snd_btn.mp3");
        a.stopBackgroundMusic();
        a.playBackgroundMusic("bgm.mp3", true);
        a.playEffect("snd_btn.mp3");
        a.playEffect("nope.mp3");
        a.setEffectsVolume(0.5f);
        a.stopBackgroundMusic();
    };
    // A stop with no music names no file, while the later one names the track it ended. The
    // missing effect is reported too: the listener hears requests, not successful plays.
    const std::vector<std::pair<AudioEventKind, std::string>> want = {{AudioEventKind::Stop, ""},
                                                                      {AudioEventKind::Music, "bgm.mp3"},
                                                                      {AudioEventKind::Effect, "snd_btn.mp3"},
                                                                      {AudioEventKind::Effect, "nope.mp3"},
                                                                      {AudioEventKind::Stop, "bgm.mp3"}};
    // Once on the recording backend, once on the silent engine that runs before a host installs one.
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "recording");
        if (silent) {
            // This replaces the recorder, so the borrowed m_rec must not be touched from here on.
            AudioEngine::setInstance(nullptr);
        }
        events.clear();
        // Set on each instance in turn, after the swap, so both rounds start with the same
        // listener.
        audio().setListener(listen);
        script(audio());
        ASSERT_EQ(events.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(events[i].kind, want[i].first) << i;
            EXPECT_EQ(events[i].file, want[i].second) << i;
        }
    }
    // An empty listener switches the reports off again.
    audio().setListener({});
    events.clear();
    audio().playEffect("snd_btn.mp3");
    EXPECT_TRUE(events.empty());
}

TEST_F(AudioEngineTest, TheInstanceStaysUntilReplaced) {
    EXPECT_EQ(&AudioEngine::getInstance(), static_cast<AudioEngine*>(m_rec));
    AudioEngine::setInstance(nullptr);
    AudioEngine* silent = &AudioEngine::getInstance();
    // The cast yields null, which shows that another kind of engine has taken the recorder's
    // place.
    EXPECT_EQ(dynamic_cast<RecordingAudio*>(silent), nullptr);
    // Asking twice gives the same object, so state set on it is there for the next caller.
    EXPECT_EQ(&AudioEngine::getInstance(), silent);
    // The silent engine still keeps the bookkeeping the game reads back.
    silent->setBackgroundMusicVolume(0.7f);
    silent->preloadEffect("snd_btn.mp3");
    EXPECT_FLOAT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.7f);
    EXPECT_TRUE(AudioEngine::getInstance().isEffectPreloaded("snd_btn.mp3"));
    // Even without sound a play of an existing file gets a real id, so callers need not tell the
    // engines apart.
    EXPECT_NE(silent->playEffect("snd_btn.mp3"), 0u);
    EXPECT_FALSE(silent->isBackgroundMusicPlaying());
}

} // namespace
