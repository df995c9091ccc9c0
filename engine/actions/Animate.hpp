#pragma once

#include "engine/actions/Action.hpp"
#include "engine/render/Animation.hpp"

namespace stage::actions {

// Plays a frame animation on a Sprite: the first frame at start, then each frame for the animation's
// delay, the last one at the end. The duration is the animation's. On a target that is not a Sprite it
// only takes its time.
class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static RefPtr<Animate> create(RefPtr<render::Animation> animation);

    void startWithTarget(scene::Node* target) override;
    void update(float t) override;
    render::Animation* getAnimation() const { return m_animation.get(); }

private:
    void showFrame(std::size_t index);

    RefPtr<render::Animation> m_animation;
    std::size_t m_shown = 0;
    bool m_anyShown = false;
};

} // namespace stage::actions
