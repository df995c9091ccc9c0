/*
 * Adds echoes to a buffer in place, using one ring of samples per channel, each feeding the other.
 */
#include "EchoDelay.hpp"

#include <algorithm>
#include <vector>

namespace assetgen::sound {

void EchoDelay::apply(StereoBuffer& buffer) const {
    // At least one frame, so the modulo below never divides by zero.
    const std::size_t length = std::max<std::size_t>(1, StereoBuffer::framesFor(m_settings.seconds));
    std::vector<float> lineLeft(length);
    std::vector<float> lineRight(length);
    std::size_t index = 0;
    float toneLeft = 0.0f;
    float toneRight = 0.0f;
    auto& left = buffer.left();
    auto& right = buffer.right();
    // On a loop the first pass only fills the rings, and the second starts with the echoes of the
    // loop's end.
    const int passes = buffer.isLoop() ? 2 : 1;
    for (int passNumber = 0; passNumber < passes; ++passNumber) {
        const bool write = passNumber == passes - 1;
        for (std::size_t i = 0; i < buffer.frames(); ++i) {
            // Read before the slot is overwritten, which makes the delay exactly length frames.
            const float outLeft = lineLeft[index];
            const float outRight = lineRight[index];
            toneLeft += m_settings.brightness * (outRight - toneLeft);
            toneRight += m_settings.brightness * (outLeft - toneRight);
            // The dry signal enters on the left only; the cross feedback bounces it to the right.
            lineLeft[index] = 0.5f * (left[i] + right[i]) + toneLeft * m_settings.feedback;
            lineRight[index] = toneRight * m_settings.feedback;
            index = (index + 1) % length;
            // The rings were fed above, so the added echo is not fed in again.
            if (write) {
                left[i] += outLeft * m_settings.wet;
                right[i] += outRight * m_settings.wet;
            }
        }
    }
}

} // namespace assetgen::sound
