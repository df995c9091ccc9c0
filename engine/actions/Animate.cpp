/*
 * Maps progress to a frame of the animation, counting its frames once per loop, and touches the
 * sprite only when the frame changes.
 */
#include "engine/actions/Animate.hpp"

#include "engine/scene/Sprite.hpp"

#include <algorithm>
#include <cmath>

namespace stage::actions {

RefPtr<Animate> Animate::create(RefPtr<render::Animation> animation) {
    if (!animation) {
        return nullptr;
    }
    RefPtr<Animate> a(new Animate());
    a->setDuration(animation->getDuration());
    a->m_animation = std::move(animation);
    return a;
}

void Animate::startWithTarget(scene::Node* target) {
    ActionInterval::startWithTarget(target);
    // Forces frame 0 to be set again on a restart, even if it was the last one shown.
    m_anyShown = false;
    showFrame(0);
}

void Animate::update(float t) {
    const std::size_t frames = m_animation->getFrames().size();
    const std::size_t units = frames * static_cast<std::size_t>(m_animation->getLoops());
    // Summed frame times land a hair short of each boundary; the slack keeps frame k from showing one
    // tick late.
    const double position = static_cast<double>(t) * static_cast<double>(units) + 1e-4;
    // With 4 frames and 2 loops, t = 0.625 gives unit 5, which is frame 1. At t = 1 the floor is
    // 8, so the cap at 7 holds the last frame.
    const std::size_t unit =
        std::min(static_cast<std::size_t>(std::max(0.0, std::floor(position))), units - 1);
    showFrame(unit % frames);
}

void Animate::showFrame(std::size_t index) {
    if (m_anyShown && index == m_shown) {
        return;
    }
    if (auto* sprite = dynamic_cast<scene::Sprite*>(m_target)) {
        sprite->setSpriteFrame(m_animation->getFrames()[index]);
    }
    m_shown = index;
    m_anyShown = true;
}

} // namespace stage::actions
