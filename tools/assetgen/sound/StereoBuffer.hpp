#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::sound {

inline constexpr int kSampleRate = 44100;

// Two channels of float samples at kSampleRate, nominally within [-1, 1].
// A loop buffer is circular: a sample added past either end lands at the matching place from the
// other end, so note tails that run over the loop point sound at its start. A one-shot buffer
// drops samples outside its length.
class StereoBuffer {
public:
    StereoBuffer() = default;
    StereoBuffer(std::size_t frames, bool loop);

    static std::size_t framesFor(double seconds);

    std::size_t frames() const { return m_left.size(); }
    bool isLoop() const { return m_loop; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }

    void add(std::int64_t frame, float left, float right);
    // Adds a mono sample placed by pan in [-1 (left), 1 (right)] with equal power.
    void addPanned(std::int64_t frame, float sample, float pan);
    // Adds other into this buffer starting at frame, with the same wrapping rules as add().
    void mix(const StereoBuffer& other, std::int64_t frame, float gain);

    std::vector<float>& left() { return m_left; }
    std::vector<float>& right() { return m_right; }
    const std::vector<float>& left() const { return m_left; }
    const std::vector<float>& right() const { return m_right; }

private:
    std::vector<float> m_left;
    std::vector<float> m_right;
    bool m_loop{false};
};

} // namespace assetgen::sound
