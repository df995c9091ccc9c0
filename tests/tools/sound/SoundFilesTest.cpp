// Checks the generated sound files as the game would hear them: decoded gaplessly, every file
// must have its intended length, sit below full scale without clipping, carry real signal, no
// DC, and (for effects) start and end quietly; the music tracks must loop without a jump.

#include "Mp3Decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using soundtest::DecodedAudio;
using soundtest::decodeMp3;

struct Expected {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.file;
}

std::string testName(const testing::TestParamInfo<Expected>& param) {
    const std::string file = param.param.file;
    return file.substr(0, file.find('.'));
}

// Music plays at least 90 seconds before it comes round again.
const Expected kMusic[] = {
    {"bgm_main.mp3", 90.0, 120.0},
    {"bgm.mp3", 90.0, 120.0},
};

const Expected kEffects[] = {
    {"snd_btn.mp3", 0.03, 0.15},    {"snd_wrong.mp3", 0.2, 0.45},  {"find.mp3", 0.25, 0.6},
    {"snd_addstar.mp3", 0.2, 0.45}, {"snd_freetip.mp3", 0.6, 1.0}, {"snd_levelup.mp3", 1.2, 1.9},
    {"snd_timer.mp3", 0.03, 0.2},   {"snd_timeup.mp3", 0.8, 1.3},  {"snd_go.mp3", 0.5, 2.1},
};

fs::path assetPath(const char* file) {
    return fs::path(SPOTDIFF_ASSET_ROOT) / "music" / file;
}

class DecodedFile : public testing::TestWithParam<Expected> {
protected:
    void SetUp() override { m_audio = decodeMp3(assetPath(GetParam().file)); }

    DecodedAudio m_audio;
};

using SoundFile = DecodedFile;
using EffectFile = DecodedFile;
using MusicFile = DecodedFile;

TEST_P(SoundFile, HasTheIntendedFormatAndLength) {
    EXPECT_EQ(m_audio.rate, 44100);
    EXPECT_GE(m_audio.channels, 1);
    EXPECT_GE(m_audio.seconds(), GetParam().minSeconds);
    EXPECT_LE(m_audio.seconds(), GetParam().maxSeconds);
}

TEST_P(SoundFile, StaysBelowFullScaleWithoutClipping) {
    float peak = 0.0f;
    for (int c = 0; c < m_audio.channels; ++c) {
        int run = 0;
        int longestRun = 0;
        for (std::size_t i = 0; i < m_audio.frames(); ++i) {
            const float s = std::abs(m_audio.at(i, c));
            peak = std::max(peak, s);
            run = s >= 0.999f ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
        EXPECT_LT(longestRun, 2) << "channel " << c;
    }
    // Left room below full scale for the mix; the encoder moves peaks by a fraction of a decibel.
    EXPECT_LT(peak, 0.72f);
    EXPECT_GT(peak, 0.1f);
}

// The RMS of the loudest 100 ms (or of the whole sound when shorter), both channels, in dB of full
// scale: how loud a short effect is heard.
double loudestTenthDb(const DecodedAudio& a) {
    const std::size_t n = a.frames();
    const std::size_t window = std::min<std::size_t>(n, static_cast<std::size_t>(a.rate / 10));
    double loudest = 0.0;
    for (std::size_t start = 0; start + window <= n; start += 44) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            for (int c = 0; c < a.channels; ++c) {
                sum += static_cast<double>(a.at(i, c)) * a.at(i, c);
            }
        }
        loudest = std::max(loudest, sum / static_cast<double>(window * static_cast<std::size_t>(a.channels)));
    }
    return 10.0 * std::log10(std::max(loudest, 1e-12));
}

TEST(EffectLevels, EveryEffectIsEquallyLoudWithinTwoDecibels) {
    double quietest = 0.0;
    double loudest = -200.0;
    for (const Expected& e : kEffects) {
        const double db = loudestTenthDb(decodeMp3(assetPath(e.file)));
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
        RecordProperty(e.file, std::to_string(db));
    }
    EXPECT_LE(loudest - quietest, 2.0) << "from " << quietest << " to " << loudest << " dB";
}

// As the game mixes them: the music at volume 0.7 and an effect at 1.0 added sample by sample, the
// music looping under an effect that starts near its end. Every effect starts at every quarter second
// of every track; no sum may reach full scale.
TEST(EffectLevels, NoEffectOverAnyMusicClips) {
    constexpr float kMusicVolume = 0.7f;
    constexpr float kEffectsVolume = 1.0f;
    float peak = 0.0f;
    std::string worst;
    for (const Expected& m : kMusic) {
        const DecodedAudio music = decodeMp3(assetPath(m.file));
        ASSERT_EQ(music.channels, 2) << m.file;
        const std::size_t frames = music.frames();
        const auto step = static_cast<std::size_t>(music.rate / 4);
        for (const Expected& e : kEffects) {
            const DecodedAudio effect = decodeMp3(assetPath(e.file));
            ASSERT_EQ(effect.rate, music.rate) << e.file;
            for (std::size_t offset = 0; offset < frames; offset += step) {
                float here = 0.0f;
                for (std::size_t i = 0; i < effect.frames(); ++i) {
                    const std::size_t f = (offset + i) % frames;
                    for (int c = 0; c < 2; ++c) {
                        const float fx = effect.at(i, effect.channels == 1 ? 0 : c);
                        here = std::max(here, std::abs(kMusicVolume * music.at(f, c) + kEffectsVolume * fx));
                    }
                }
                if (here > peak) {
                    peak = here;
                    worst = std::string(e.file) + " at " + std::to_string(static_cast<double>(offset) / music.rate) +
                            " s of " + m.file;
                }
                EXPECT_LT(here, 1.0f) << e.file << " at " << static_cast<double>(offset) / music.rate << " s of "
                                      << m.file << " clips";
            }
        }
    }
    RecordProperty("mixPeakDbfs", std::to_string(20.0 * std::log10(peak)));
    std::printf("loudest mix %.2f dBFS: %s\n", 20.0 * std::log10(peak), worst.c_str());
}

TEST_P(SoundFile, CarriesSignalWithoutDcOffset) {
    for (int c = 0; c < m_audio.channels; ++c) {
        double sum = 0.0;
        double squares = 0.0;
        for (std::size_t i = 0; i < m_audio.frames(); ++i) {
            sum += m_audio.at(i, c);
            squares += static_cast<double>(m_audio.at(i, c)) * m_audio.at(i, c);
        }
        const double n = static_cast<double>(m_audio.frames());
        EXPECT_GT(std::sqrt(squares / n), 0.03) << "channel " << c << " is nearly silent";
        EXPECT_LT(std::abs(sum / n), 0.002) << "channel " << c;
    }
}

TEST_P(EffectFile, StartsAndEndsQuietly) {
    constexpr std::size_t kEdge = 8;
    ASSERT_GT(m_audio.frames(), 2 * kEdge);
    for (int c = 0; c < m_audio.channels; ++c) {
        for (std::size_t i = 0; i < kEdge; ++i) {
            EXPECT_LT(std::abs(m_audio.at(i, c)), 0.05f) << "click at start, frame " << i;
            EXPECT_LT(std::abs(m_audio.at(m_audio.frames() - 1 - i, c)), 0.05f)
                << "click at end, frame " << i;
        }
    }
}

// The largest first and second differences in a stretch of one channel, frames [from, to).
struct Roughness {
    float step{0.0f};
    float bend{0.0f};
};

Roughness roughness(const std::vector<float>& x, std::size_t from, std::size_t to) {
    Roughness r;
    for (std::size_t i = from + 2; i < to; ++i) {
        r.step = std::max(r.step, std::abs(x[i] - x[i - 1]));
        r.bend = std::max(r.bend, std::abs(x[i] - 2.0f * x[i - 1] + x[i - 2]));
    }
    return r;
}

TEST_P(MusicFile, LoopJoinsWithoutAJump) {
    constexpr std::size_t kWindow = 441;
    const std::size_t n = m_audio.frames();
    ASSERT_GT(n, 4 * kWindow);
    for (int c = 0; c < m_audio.channels; ++c) {
        // The last 10 ms followed by the first 10 ms, as a looping player plays them. A cut
        // through the music shows as a step or a kink far beyond those on either side.
        std::vector<float> joined;
        for (std::size_t i = n - kWindow; i < n; ++i) {
            joined.push_back(m_audio.at(i, c));
        }
        for (std::size_t i = 0; i < kWindow; ++i) {
            joined.push_back(m_audio.at(i, c));
        }
        const Roughness before = roughness(joined, 0, kWindow);
        const Roughness after = roughness(joined, kWindow, joined.size());
        const Roughness seam = roughness(joined, kWindow - 2, kWindow + 2);
        EXPECT_LE(seam.step, 1.2f * std::max(before.step, after.step)) << "channel " << c;
        EXPECT_LE(seam.bend, 1.2f * std::max(before.bend, after.bend)) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Music, SoundFile, testing::ValuesIn(kMusic), testName);
INSTANTIATE_TEST_SUITE_P(Effects, SoundFile, testing::ValuesIn(kEffects), testName);
INSTANTIATE_TEST_SUITE_P(Effects, EffectFile, testing::ValuesIn(kEffects), testName);
INSTANTIATE_TEST_SUITE_P(Music, MusicFile, testing::ValuesIn(kMusic), testName);

TEST(MusicLoop, IsExactlyWholeBars) {
    // Gapless decoding must give back exactly the rendered loop: 48 bars of 4 beats of 24500
    // frames at 108 bpm, 56 bars of 18900 at 140 bpm. Leftover encoder delay or padding would put
    // a gap in the loop.
    EXPECT_EQ(decodeMp3(assetPath("bgm_main.mp3")).frames(), 48u * 4u * 24500u);
    EXPECT_EQ(decodeMp3(assetPath("bgm.mp3")).frames(), 56u * 4u * 18900u);
}

std::vector<char> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runGenerator(const fs::path& out, int seed, const std::string& extra = {}) {
    const std::string command = std::string("\"") + ASSETGEN_SOUND_EXE + "\" --out \"" + out.string() +
                                "\" --seed " + std::to_string(seed) + extra + " > /dev/null";
    return std::system(command.c_str());
}

class GeneratorRun : public testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("assetgen-sound-test-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
};

TEST_F(GeneratorRun, SameSeedGivesIdenticalFiles) {
    ASSERT_EQ(runGenerator(m_root / "a", 7), 0);
    ASSERT_EQ(runGenerator(m_root / "b", 7), 0);
    std::vector<Expected> all(std::begin(kMusic), std::end(kMusic));
    all.insert(all.end(), std::begin(kEffects), std::end(kEffects));
    for (const Expected& e : all) {
        const auto a = readBytes(m_root / "a" / "music" / e.file);
        ASSERT_FALSE(a.empty()) << e.file;
        EXPECT_TRUE(a == readBytes(m_root / "b" / "music" / e.file)) << e.file << " differs between runs";
    }
}

TEST_F(GeneratorRun, SeedChangesTheMusic) {
    ASSERT_EQ(runGenerator(m_root / "a", 7, " --only bgm.mp3"), 0);
    ASSERT_EQ(runGenerator(m_root / "b", 8, " --only bgm.mp3"), 0);
    EXPECT_FALSE(readBytes(m_root / "a" / "music" / "bgm.mp3") ==
                 readBytes(m_root / "b" / "music" / "bgm.mp3"));
    EXPECT_FALSE(fs::exists(m_root / "a" / "music" / "bgm_main.mp3"));
}

TEST_F(GeneratorRun, RejectsBadArguments) {
    for (const char* args :
         {"", "--seed 3", "--out", "--seed x --out /tmp/x", "--out /tmp/x --only nope.mp3"}) {
        const std::string command =
            std::string("\"") + ASSETGEN_SOUND_EXE + "\" " + args + " > /dev/null 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0) << args;
    }
}

} // namespace
