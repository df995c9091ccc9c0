/*
 * Prepares rendered sound for encoding by measuring a StereoBuffer and rewriting its samples in
 * place. Loops and one-shots take different paths for DC removal, and loops skip the fades so that
 * their ends still meet. The gain steps measure first, then apply one factor to both channels,
 * which keeps the stereo balance. DC removal or fades done after a gain step would shift the level
 * it set.
 */
#include "Mastering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen::sound {

namespace {

// The sum runs in double so that small samples still count late in a long buffer. An empty channel
// returns early because the mean would divide by zero.
void removeMean(std::vector<float>& samples) {
    if (samples.empty()) {
        return;
    }
    double sum = 0.0;
    for (const float s : samples) {
        sum += s;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) {
        s -= mean;
    }
}

// The filter starts from silence, so the first sample passes unchanged and a constant input then
// dies away by the factor r per sample. At 44.1 kHz the corner is (1 - 0.9993) * 44100 / 2π, about
// 4.9 Hz.
void blockDc(std::vector<float>& samples) {
    // y[n] = x[n] - x[n-1] + r*y[n-1]: a zero at DC, corner near 5 Hz.
    constexpr double r = 0.9993;
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (float& s : samples) {
        const double out = s - previousIn + r * previousOut;
        previousIn = s;
        previousOut = out;
        s = static_cast<float>(out);
    }
}

void scale(StereoBuffer& buffer, float gain) {
    for (auto* channel : {&buffer.left(), &buffer.right()}) {
        for (float& s : *channel) {
            s *= gain;
        }
    }
}

} // namespace

void Mastering::removeDc(StereoBuffer& buffer) {
    for (auto* channel : {&buffer.left(), &buffer.right()}) {
        if (buffer.isLoop()) {
            removeMean(*channel);
        } else {
            blockDc(*channel);
        }
    }
}

void Mastering::fadeEdges(StereoBuffer& buffer, double inSeconds, double outSeconds) {
    if (buffer.isLoop()) {
        return;
    }
    const std::size_t frames = buffer.frames();
    // On a sound shorter than both fades together, the two overlap and multiply. Index 0 has gain
    // 0, so the outermost frame at each end becomes silent.
    const std::size_t fadeIn = std::min(frames, StereoBuffer::framesFor(inSeconds));
    const std::size_t fadeOut = std::min(frames, StereoBuffer::framesFor(outSeconds));
    for (auto* channel : {&buffer.left(), &buffer.right()}) {
        for (std::size_t i = 0; i < fadeIn; ++i) {
            (*channel)[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        }
        for (std::size_t i = 0; i < fadeOut; ++i) {
            (*channel)[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
        }
    }
}

float Mastering::peak(const StereoBuffer& buffer) {
    float result = 0.0f;
    for (const auto* channel : {&buffer.left(), &buffer.right()}) {
        for (const float s : *channel) {
            result = std::max(result, std::abs(s));
        }
    }
    return result;
}

void Mastering::normalise(StereoBuffer& buffer, double peakDb) {
    const float current = peak(buffer);
    if (current <= 0.0f) {
        return;
    }
    scale(buffer, static_cast<float>(std::pow(10.0, peakDb / 20.0) / current));
}

double Mastering::loudnessDb(const StereoBuffer& buffer) {
    const std::size_t frames = buffer.frames();
    if (frames == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    const std::size_t window = std::min(frames, StereoBuffer::framesFor(0.1));
    const auto& l = buffer.left();
    const auto& r = buffer.right();
    auto energy = [&](std::size_t i) {
        return 0.5 * (static_cast<double>(l[i]) * l[i] + static_cast<double>(r[i]) * r[i]);
    };
    // A running sum over the sliding window.
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        sum += energy(i);
    }
    double loudest = sum;
    // Rounding in this add-and-drop update can leave the sum a hair below zero, hence the clamp
    // before the square root.
    for (std::size_t i = window; i < frames; ++i) {
        sum += energy(i) - energy(i - window);
        loudest = std::max(loudest, sum);
    }
    const double rms = std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
    return rms > 0.0 ? 20.0 * std::log10(rms) : -std::numeric_limits<double>::infinity();
}

void Mastering::level(StereoBuffer& buffer, double loudnessDb, double peakCeilingDb) {
    // The class name is needed because the parameter loudnessDb hides the function.
    const double now = Mastering::loudnessDb(buffer);
    const float top = peak(buffer);
    if (!std::isfinite(now) || top <= 0.0f) {
        return;
    }
    // From -20 dB to a -14 dB target the gain is about 2.0, but a peak of 0.8 under a -1 dB
    // ceiling allows only 0.891 / 0.8, about 1.11, so the smaller one wins.
    const double byLoudness = std::pow(10.0, (loudnessDb - now) / 20.0);
    const double byPeak = std::pow(10.0, peakCeilingDb / 20.0) / top;
    scale(buffer, static_cast<float>(std::min(byLoudness, byPeak)));
}

} // namespace assetgen::sound
