/*
 * Sums float samples into two equally long channels; addPanned() and mix() both go through add(),
 * which alone decides whether a frame wraps, is dropped or is stored.
 */
#include "StereoBuffer.hpp"

#include <cmath>
#include <numbers>

namespace assetgen::sound {

StereoBuffer::StereoBuffer(std::size_t frames, bool loop) : m_left(frames), m_right(frames), m_loop(loop) {
}

std::size_t StereoBuffer::framesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

void StereoBuffer::add(std::int64_t frame, float left, float right) {
    const auto size = static_cast<std::int64_t>(m_left.size());
    // Without this return, an empty loop would take a remainder by zero.
    if (size == 0) {
        return;
    }
    if (m_loop) {
        // The remainder keeps the sign of frame: in a loop of 100 frames, 250 lands on 50, while
        // -1 stays -1 and needs the extra step to reach 99.
        frame %= size;
        if (frame < 0) {
            frame += size;
        }
    } else if (frame < 0 || frame >= size) {
        return;
    }
    m_left[static_cast<std::size_t>(frame)] += left;
    m_right[static_cast<std::size_t>(frame)] += right;
}

void StereoBuffer::addPanned(std::int64_t frame, float sample, float pan) {
    // Pan -1 gives angle 0, all left; pan 0 gives pi/4, where the cosine times sqrt2 is 1; pan 1
    // gives pi/2, all right at 1.41 times the sample.
    const double angle = (static_cast<double>(pan) + 1.0) * std::numbers::pi / 4.0;
    // Scaled so a centred sample keeps its level in each channel.
    const double gain = std::numbers::sqrt2;
    add(frame, static_cast<float>(sample * std::cos(angle) * gain),
        static_cast<float>(sample * std::sin(angle) * gain));
}

void StereoBuffer::mix(const StereoBuffer& other, std::int64_t frame, float gain) {
    for (std::size_t i = 0; i < other.frames(); ++i) {
        add(frame + static_cast<std::int64_t>(i), other.m_left[i] * gain, other.m_right[i] * gain);
    }
}

} // namespace assetgen::sound
