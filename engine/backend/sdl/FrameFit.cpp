/*
 * Derives one uniform scale and a centred rectangle, then uses both to map points either way
 * between frame and output. The static functions need no instance: one sizes a window for a frame,
 * the other a frame for a window.
 */
#include "engine/backend/sdl/FrameFit.hpp"

#include <algorithm>
#include <cmath>

namespace stage::backend::sdl {

FrameFit::FrameFit(Size framePixels, Size outputPixels) {
    if (framePixels.width <= 0 || framePixels.height <= 0) {
        m_rect = {0.f, 0.f, outputPixels.width, outputPixels.height};
        return;
    }
    // The smaller ratio wins so both sides fit: 800x600 in 1920x1200 gives min(2.4, 2) = 2, a
    // 1600x1200 rectangle with 160-pixel bars left and right.
    m_scale = std::min(outputPixels.width / framePixels.width, outputPixels.height / framePixels.height);
    const float w = framePixels.width * m_scale;
    const float h = framePixels.height * m_scale;
    m_rect = {(outputPixels.width - w) * 0.5f, (outputPixels.height - h) * 0.5f, w, h};
}

Vec2 FrameFit::frameToOutput(Vec2 p) const {
    return {m_rect.origin.x + p.x * m_scale, m_rect.origin.y + p.y * m_scale};
}

Vec2 FrameFit::outputToFrame(Vec2 p) const {
    // An output with a zero side makes the scale 0, which must not become a divisor.
    if (m_scale <= 0) {
        return {};
    }
    return {(p.x - m_rect.origin.x) / m_scale, (p.y - m_rect.origin.y) / m_scale};
}

Size FrameFit::windowSizeFor(Size frame, Size usable, float margin) {
    const float roomW = std::max(1.f, usable.width - 2 * margin);
    const float roomH = std::max(1.f, usable.height - 2 * margin);
    if (frame.width <= 0 || frame.height <= 0) {
        return {std::floor(roomW), std::floor(roomH)};
    }
    // The 1 in the list keeps a small frame from being enlarged.
    const float s = std::min({1.f, roomW / frame.width, roomH / frame.height});
    // Rounded down so the window never exceeds the room it was fitted to.
    return {std::max(1.f, std::floor(frame.width * s)), std::max(1.f, std::floor(frame.height * s))};
}

Size FrameFit::frameFollowing(Size frame, Size output) {
    if (frame.width <= 0 || frame.height <= 0 || output.width <= 0 || output.height <= 0) {
        return frame;
    }
    const float width = std::max(1.f, std::round(frame.height * output.width / output.height));
    const float outputPerFrame = output.height / frame.height;
    // Compared in output pixels: at 0.5 output pixels per frame pixel, a width off by 1 counts as
    // 0.5 and the frame is kept.
    if (std::abs(width - frame.width) * outputPerFrame < 1.f) {
        return frame;
    }
    return {width, frame.height};
}

} // namespace stage::backend::sdl
