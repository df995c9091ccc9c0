/*
 * Drives the SDL mixer through a real open, load, play and stop cycle without sound hardware. The
 * fixture writes small sound files to a temporary asset root, points FileUtils at it, collects log
 * lines in m_log and selects the dummy driver, which has to happen before a mixer is opened. Tests
 * then read the mixer's counters and levels, and use the log to tell a refused or failed request
 * from a quiet success.
 */
#include "engine/backend/sdl/MixerAudio.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using stage::backend::sdl::MixerAudio;
using stage::io::FileUtils;

// WAV fields are little-endian, so the low byte goes first whatever the host's order: 0x1234 is
// written as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit mono PCM WAV of a 440 Hz tone.
void writeWav(const fs::path& file, int samples) {
    std::ofstream out(file, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(samples * 2);
    out << "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of header remain, plus the
    // samples. For 4410 samples that is 36 + 8820 = 8856.
    put32(out, 36 + bytes);
    out << "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 44100);
    // Bytes a second: 44100 samples of one channel at 2 bytes each.
    put32(out, 44100 * 2);
    put16(out, 2);
    put16(out, 16);
    out << "data";
    put32(out, bytes);
    for (int i = 0; i < samples; ++i) {
        const double s = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 44100.0);
        // Goes through a signed 16-bit value first, because converting a negative double straight
        // to an unsigned type is undefined. A sample of -8000 becomes 0xE0C0.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono, no CRC: 417-byte frames whose all-zero side
// information and main data decode to silence.
void writeSilentMp3(const fs::path& file, int frames) {
    std::ofstream out(file, std::ios::binary);
    const std::vector<char> frame = [] {
        // 144 * 128000 / 44100 is 417.96, and a frame without padding drops the fraction. Another
        // length would put the next header where the decoder does not expect it.
        std::vector<char> f(417, 0);
        f[0] = static_cast<char>(0xff);
        f[1] = static_cast<char>(0xfb);
        f[2] = static_cast<char>(0x90);
        f[3] = static_cast<char>(0xc0);
        return f;
    }();
    // A frame holds 1152 samples, so 40 frames last about 1.04 seconds and 20 about half a second.
    for (int i = 0; i < frames; ++i) {
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
}

// The mixer on SDL's dummy driver (a real device thread that discards the mix), over an asset root
// with "music/a.mp3", "music/b.mp3", "music/tone.wav" and "music/bad.mp3" (text, not audio).
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests run side by side in separate processes do not
        // share files. Removing it first clears what an interrupted run left behind.
        m_root =
            fs::temp_directory_path() /
            ("mixer-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "music");
        writeSilentMp3(m_root / "music/a.mp3", 40);
        writeSilentMp3(m_root / "music/b.mp3", 20);
        writeWav(m_root / "music/tone.wav", 4410);
        std::ofstream(m_root / "music/bad.mp3") << "this is not audio";
        FileUtils::getInstance().setAssetRoot(m_root.string());
        // Lets the tests name files without their directory, as in "a.mp3".
        FileUtils::getInstance().setSearchPaths({"music"});
        // The line arrives as a view, so it is copied into a string to be kept. The sink holds
        // `this` and must be replaced before the fixture goes away.
        stage::setLogSink([this](std::string_view, std::string_view line) { m_log.emplace_back(line); });
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void TearDown() override {
        // Comes first so that nothing logs into the fixture from here on. The mixers are locals of
        // the test bodies and are already closed when their files are deleted.
        stage::setLogSink({});
        fs::remove_all(m_root);
    }

    std::unique_ptr<MixerAudio> openOrFail() {
        auto audio = MixerAudio::open();
        // ASSERT_NE cannot be used in a function that returns a value, so this only records the
        // failure and each caller has to stop on null itself.
        EXPECT_NE(audio, nullptr) << (m_log.empty() ? "" : m_log.back());
        return audio;
    }

    bool logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path m_root;
    spotdiff::testing::FreshEngine m_engine;
    std::vector<std::string> m_log;
};

TEST_F(MixerAudioTest, OpeningFailsCleanlyWithoutADeviceAndOnlyOneMixerOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(MixerAudio::open(), nullptr);
    EXPECT_TRUE(logged("no audio device")) << (m_log.empty() ? "no log" : m_log.back());

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto first = openOrFail();
    ASSERT_NE(first, nullptr);
    // Drops the lines of the failed open, so the next check can only match what the second open
    // logs.
    m_log.clear();
    EXPECT_EQ(MixerAudio::open(), nullptr);
    EXPECT_TRUE(logged("already open"));
    first.reset();
    // Closing released the device, so it opens again.
    EXPECT_NE(MixerAudio::open(), nullptr);
}

TEST_F(MixerAudioTest, MusicLoopsReplacesAndStopsWithTracksKeptLoaded) {
    auto audio = openOrFail();
    ASSERT_NE(audio, nullptr);
    audio->preloadBackgroundMusic("a.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPreloaded("a.mp3"));
    EXPECT_EQ(audio->cachedTracks(), 1u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("a.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Starting b.mp3 replaces a.mp3 as the music but does not unload it, hence two cached tracks,
    // and still two after the stop and the replay of a.mp3.
    audio->playBackgroundMusic("b.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->cachedTracks(), 2u);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->cachedTracks(), 2u);
    audio->playBackgroundMusic("a.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->cachedTracks(), 2u);

    audio->setBackgroundMusicVolume(0.7f);
    // Full level is 128, and 0.7 * 128 = 89.6 is rounded to the nearest step; cutting it off would
    // give 89.
    EXPECT_EQ(audio->musicLevel(), 90);
    audio->setBackgroundMusicVolume(0.0f);
    EXPECT_EQ(audio->musicLevel(), 0);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(MixerAudioTest, EffectsDecodeOnceAndTheirVoiceCarriesGainTimesVolume) {
    auto audio = openOrFail();
    ASSERT_NE(audio, nullptr);
    audio->preloadEffect("tone.wav");
    audio->preloadEffect("a.mp3");
    EXPECT_TRUE(audio->isEffectPreloaded("tone.wav"));
    EXPECT_TRUE(audio->isEffectPreloaded("a.mp3"));
    EXPECT_EQ(audio->cachedEffects(), 2u);

    audio->setEffectsVolume(0.5f);
    // Looping, so each voice stays busy however fast the device thread runs.
    EXPECT_NE(audio->playEffect("tone.wav", true, 1.0f, -1.0f, 0.5f), 0u);
    EXPECT_NE(audio->playEffect("a.mp3", true, 1.0f, 0.5f, 1.0f), 0u);
    EXPECT_NE(audio->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio->cachedEffects(), 2u);
    EXPECT_EQ(audio->playingVoices(), 3);
    // A level is 128 * gain * effects volume: 128 * 0.5 * 0.5 = 32 here and 128 * 1 * 0.5 = 64 for
    // the other two. The fourth argument, -1, 0.5 and 0 in these calls, does not change it.
    EXPECT_EQ(audio->voiceLevel(0), 32);
    EXPECT_EQ(audio->voiceLevel(1), 64);
    EXPECT_EQ(audio->voiceLevel(2), 64);

    // A volume change reaches effects already playing, each keeping its own gain.
    audio->setEffectsVolume(1.0f);
    EXPECT_EQ(audio->voiceLevel(0), 64);
    EXPECT_EQ(audio->voiceLevel(1), 128);
    // Voices are numbered 0 to kVoices - 1, and an index outside that range gives -1, which cannot
    // be mistaken for a silent voice's 0.
    EXPECT_EQ(audio->voiceLevel(-1), -1);
    EXPECT_EQ(audio->voiceLevel(MixerAudio::kVoices), -1);

    audio->stopAllEffects();
    EXPECT_EQ(audio->playingVoices(), 0);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(MixerAudioTest, AnEffectIsSkippedWhenEveryVoiceIsBusy) {
    auto audio = openOrFail();
    ASSERT_NE(audio, nullptr);
    for (int i = 0; i < MixerAudio::kVoices; ++i) {
        // Looping matters: the tone lasts a tenth of a second, and a voice that ran out during the
        // loop would leave room for the effect that should be refused.
        ASSERT_NE(audio->playEffect("tone.wav", true), 0u) << i;
    }
    EXPECT_EQ(audio->playingVoices(), MixerAudio::kVoices);
    // 0 is the id for "not played". The new effect gives way; no playing one is cut off for it.
    EXPECT_EQ(audio->playEffect("tone.wav"), 0u);
    EXPECT_TRUE(logged("busy"));
    audio->stopAllEffects();
    EXPECT_NE(audio->playEffect("tone.wav", true), 0u);
}

TEST_F(MixerAudioTest, UndecodableFilesAreLoggedAndPlayNothing) {
    auto audio = openOrFail();
    ASSERT_NE(audio, nullptr);
    audio->preloadBackgroundMusic("bad.mp3");
    audio->playBackgroundMusic("bad.mp3", true);
    audio->preloadEffect("bad.mp3");
    EXPECT_EQ(audio->playEffect("bad.mp3"), 0u);
    EXPECT_FALSE(audio->isBackgroundMusicPreloaded("bad.mp3"));
    EXPECT_FALSE(audio->isEffectPreloaded("bad.mp3"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playingVoices(), 0);
    // One line for each of the four calls above. A failed preload is not remembered as a reason
    // for silence, so playing the same file logs again.
    ASSERT_EQ(m_log.size(), 4u);
    for (const std::string& line : m_log) {
        EXPECT_NE(line.find("\"bad.mp3\""), std::string::npos) << line;
    }
}

TEST_F(MixerAudioTest, AnUnsupportedPitchIsLoggedOnceAndTheEffectStillPlays) {
    auto audio = openOrFail();
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(audio->playEffect("tone.wav", true, 1.5f), 0u);
    EXPECT_NE(audio->playEffect("tone.wav", true, 0.5f), 0u);
    EXPECT_EQ(audio->playingVoices(), 2);
    // Two effects asked for unsupported pitches, 1.5 and 0.5, yet the mixer logs the first only,
    // so a game that does this often does not flood the log.
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(logged("pitch"));
}

TEST_F(MixerAudioTest, TheGeneratedSoundsDecode) {
    const fs::path music = fs::path(SPOTDIFF_ASSET_ROOT) / "music";
    if (!fs::exists(music / "bgm_main.mp3") || !fs::exists(music / "snd_btn.mp3")) {
        GTEST_SKIP() << "generated sounds not found under " << music << "; build the `assets` target first";
    }
    // Replaces the temporary root from SetUp. The plain file names below still depend on the
    // "music" search path set there.
    FileUtils::getInstance().setAssetRoot(SPOTDIFF_ASSET_ROOT);
    auto audio = openOrFail();
    ASSERT_NE(audio, nullptr);
    audio->playBackgroundMusic("bgm_main.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(audio->playEffect("snd_btn.mp3", true), 0u);
    EXPECT_EQ(audio->playingVoices(), 1);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

} // namespace
