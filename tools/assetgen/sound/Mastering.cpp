/*
 * Conditions a finished buffer in place, treating both channels alike and letting the buffer's
 * loop flag choose the method. A loop gets only operations that leave its end matching its start,
 * while a one-shot may be filtered and faded at its edges. Levelling measures the peak across both
 * channels before it applies one gain, so it belongs after the steps that reshape the samples.
 */
#include "Mastering.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

namespace {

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

// The state starts at zero, so the first sample passes unchanged and a constant offset then decays
// by r per frame, to about 37% after 1429 frames. On a loop, that transient would break the join.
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
    const std::size_t fadeIn = std::min(frames, StereoBuffer::framesFor(inSeconds));
    const std::size_t fadeOut = std::min(frames, StereoBuffer::framesFor(outSeconds));
    for (auto* channel : {&buffer.left(), &buffer.right()}) {
        // A four-frame fade gives 0, 0.25, 0.5, 0.75; a zero-length fade skips the loop, so the
        // division by zero is not reached.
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
    // A peak of 0.5 with peakDb -1 gives 0.891 / 0.5, a gain of about 1.78; sharing it keeps the
    // stereo balance.
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / current);
    for (auto* channel : {&buffer.left(), &buffer.right()}) {
        for (float& s : *channel) {
            s *= gain;
        }
    }
}

} // namespace assetgen::sound
