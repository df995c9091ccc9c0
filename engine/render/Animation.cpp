/*
 * Drops null frames first, so a list holding nothing but nulls counts as empty.
 */
#include "engine/render/Animation.hpp"

#include <algorithm>

namespace stage::render {

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, int loops) {
    std::erase_if(frames, [](const RefPtr<SpriteFrame>& f) { return !f; });
    // Written as !(delay > 0) so that a NaN delay is refused too; delay <= 0 would let it through.
    if (frames.empty() || !(delayPerUnit > 0.f) || loops < 1) {
        return nullptr;
    }
    RefPtr<Animation> a(new Animation());
    a->m_frames = std::move(frames);
    a->m_delay = delayPerUnit;
    a->m_loops = loops;
    return a;
}

} // namespace stage::render
