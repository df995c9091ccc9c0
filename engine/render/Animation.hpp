#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/SpriteFrame.hpp"

#include <vector>

namespace stage::render {

// A frame animation: frames shown one after another, each for `delayPerUnit` seconds, `loops` times.
class Animation : public Ref {
public:
    // Null when there are no frames (null entries are dropped), the delay is not positive or loops < 1.
    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit,
                                    int loops = 1);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    int getLoops() const { return m_loops; }
    // Seconds for all loops.
    float getDuration() const {
        return m_delay * static_cast<float>(m_frames.size()) * static_cast<float>(m_loops);
    }

private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delay = 0.f;
    int m_loops = 1;
};

} // namespace stage::render
