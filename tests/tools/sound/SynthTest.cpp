// The parts of the generator that the loops and the file format rest on: circular mixing,
// whole-frame tempo, mastering levels, effects that wrap round a loop, and an encoder whose
// output decodes back sample-aligned.

#include "Mp3Decoder.hpp"

#include "Mastering.hpp"
#include "Mp3Writer.hpp"
#include "Reverb.hpp"
#include "Score.hpp"
#include "StereoBuffer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace assetgen::sound;

// Each case adds one frame to a ten-frame buffer and checks where it lands. A loop folds the index
// modulo its length, negatives included: 23 gives 3, and -21 gives 9 because -21 + 30 = 9, whereas
// C++'s own -21 % 10 would be -1. A one-shot has to discard indexes outside 0 to 9. landsAt isn't
// read for the dropped cases.
TEST(StereoBuffer, LoopWrapsAndOneShotDrops) {
    struct Case {
        bool loop;
        std::int64_t frame;
        std::size_t landsAt;
        bool kept;
    };
    for (const Case& c :
         {Case{true, -1, 9, true}, Case{true, 10, 0, true}, Case{true, 23, 3, true}, Case{true, -21, 9, true},
          Case{false, -1, 0, false}, Case{false, 10, 0, false}, Case{false, 4, 4, true}}) {
        StereoBuffer buffer(10, c.loop);
        buffer.add(c.frame, 0.5f, -0.25f);
        // Summing the whole left channel catches a sample that is also written to a second place,
        // which the check at landsAt alone would miss.
        float total = 0.0f;
        for (std::size_t i = 0; i < buffer.frames(); ++i) {
            total += std::abs(buffer.left()[i]);
        }
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " frame " << c.frame);
        if (c.kept) {
            EXPECT_EQ(buffer.left()[c.landsAt], 0.5f);
            EXPECT_EQ(buffer.right()[c.landsAt], -0.25f);
            EXPECT_EQ(total, 0.5f);
        } else {
            EXPECT_EQ(total, 0.0f);
        }
    }
}

// A beat must be a whole number of frames: at 44100 Hz it lasts 2646000 / tempo frames, so 108
// gives 24500 and 140 gives 18900, but 130 gives about 20353.8 and must throw. Zero has no beat
// length at all, so it must throw too.
TEST(Score, NeedsWholeFrameBeats) {
    EXPECT_THROW(Score(130, 16, 1), std::invalid_argument);
    EXPECT_THROW(Score(0, 16, 1), std::invalid_argument);
    EXPECT_EQ(Score(108, 16, 1).loopFrames(), 16u * 4u * 24500u);
    EXPECT_EQ(Score(140, 2, 1).loopFrames(), 2u * 4u * 18900u);
}

TEST(Mastering, NormalisesPeakAndRemovesDc) {
    for (const bool loop : {true, false}) {
        StereoBuffer buffer(44100, loop);
        for (std::size_t i = 0; i < buffer.frames(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Left carries a 0.3 offset and right swings to about -1.8, beyond full scale, so both
            // the offset removal and the scaling have real work to do.
            buffer.left()[i] = static_cast<float>(0.3 + 0.2 * std::sin(2.0 * std::numbers::pi * 220.0 * t));
            buffer.right()[i] = static_cast<float>(-0.1 + 1.7 * std::sin(2.0 * std::numbers::pi * 330.0 * t));
        }
        Mastering::removeDc(buffer);
        // The copy is taken after removeDc, so the comparison below sees the effect of fadeEdges
        // alone.
        const StereoBuffer beforeFades = buffer;
        Mastering::fadeEdges(buffer, 0.002, 0.01);
        SCOPED_TRACE(loop ? "loop" : "one-shot");
        if (loop) {
            EXPECT_EQ(beforeFades.left(), buffer.left()) << "loops have no edges to fade";
        } else {
            EXPECT_EQ(buffer.left().front(), 0.0f);
            EXPECT_EQ(buffer.right().back(), 0.0f);
        }
        Mastering::normalise(buffer, -1.0);
        // -1 dB is a factor of 10^(-1/20), about 0.891, whatever the level was before.
        EXPECT_NEAR(Mastering::peak(buffer), std::pow(10.0, -1.0 / 20.0), 1e-5);
        // Judge the mean over the second half, after the one-shot's high-pass has settled.
        double mean = 0.0;
        for (std::size_t i = buffer.frames() / 2; i < buffer.frames(); ++i) {
            mean += buffer.left()[i];
        }
        EXPECT_NEAR(mean / static_cast<double>(buffer.frames() / 2), 0.0, 0.002);
    }
}

TEST(Reverb, TailWrapsRoundALoopOnly) {
    for (const bool loop : {true, false}) {
        StereoBuffer buffer(20000, loop);
        // The hit lies 100 frames before the end, so nearly the whole tail runs past it. A loop
        // must carry that tail round to frame 0; a one-shot must drop it and leave the start
        // exactly zero.
        buffer.left()[19900] = 1.0f;
        Reverb({}).apply(buffer);
        float startEnergy = 0.0f;
        for (std::size_t i = 0; i < 5000; ++i) {
            startEnergy += buffer.left()[i] * buffer.left()[i] + buffer.right()[i] * buffer.right()[i];
        }
        if (loop) {
            EXPECT_GT(startEnergy, 1e-4f) << "the tail of a late hit rings at the loop's start";
        } else {
            EXPECT_EQ(startEnergy, 0.0f);
        }
    }
}

TEST(Mp3Writer, DecodesBackToTheSameFramesInPlace) {
    // Different tones per channel, so a swapped or shifted channel shows up as a large error.
    StereoBuffer buffer(StereoBuffer::framesFor(0.75), false);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        buffer.left()[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
        buffer.right()[i] = static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * 620.0 * t));
    }
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("mp3writer-" + std::to_string(::getpid()) + ".mp3");
    Mp3Writer({}).write(buffer, path);
    const soundtest::DecodedAudio decoded = soundtest::decodeMp3(path);
    std::filesystem::remove(path);

    // These are ASSERTs because the loop below indexes the decoded audio by the input's frame
    // count and two channels; a mismatch has to stop the test first.
    ASSERT_EQ(decoded.rate, kSampleRate);
    ASSERT_EQ(decoded.channels, 2);
    ASSERT_EQ(decoded.frames(), buffer.frames());
    double signal = 0.0;
    double error = 0.0;
    // Skip the first and last few milliseconds, where the codec's window edges blur the tone.
    for (std::size_t i = 2048; i + 2048 < buffer.frames(); ++i) {
        for (int c = 0; c < 2; ++c) {
            const float original = c == 0 ? buffer.left()[i] : buffer.right()[i];
            signal += original * original;
            error += (decoded.at(i, c) - original) * (decoded.at(i, c) - original);
        }
    }
    // 25 dB allows an error of about 1/316 of the signal energy. With these two tones, a slip of a
    // single frame already holds the ratio near 22.6 dB, so the limit demands exact alignment as
    // well as good quality.
    EXPECT_GT(10.0 * std::log10(signal / error), 25.0) << "decoded signal is not aligned with the input";
}

// Encoding twice with one writer shows that no state from the first call leaks into the second and
// that nothing variable, such as a time, is written into the bytes.
TEST(Mp3Writer, SameInputGivesSameBytes) {
    StereoBuffer buffer(StereoBuffer::framesFor(0.2), false);
    for (std::size_t i = 0; i < buffer.frames(); ++i) {
        buffer.left()[i] = buffer.right()[i] =
            static_cast<float>(0.3 * std::sin(0.05 * static_cast<double>(i)));
    }
    const Mp3Writer writer({});
    EXPECT_EQ(writer.encode(buffer), writer.encode(buffer));
}

} // namespace
