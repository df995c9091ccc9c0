#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"

namespace stage::scene {
class Node;
class Sprite;
}

namespace spotdiff::screens {

// The picture of a screen's sprite (its background) decoded off the main thread before the screen
// shows, so that its first frame does not decode it. A sprite set up with a picture nothing has drawn
// yet, or one whose renderer copy was dropped since, holds it undecoded; start() decodes it anew on
// the texture cache's workers, take() gives it to the sprite when the screen shows, and drop() lets go
// of it when the player went elsewhere, so an unused picture is not kept decoded.
class PictureAhead {
public:
    // Seconds after a screen shows before it decodes ahead the screens its buttons lead to: well
    // before a player's tap, and after a start-up's first frame.
    static constexpr float kDelay = 0.25f;

    // The sprite is not owned and must outlive this; null makes every call do nothing.
    void setSprite(stage::scene::Sprite* sprite) { m_sprite = sprite; }
    // Starts the decode when the sprite's picture is still to be decoded; nothing when it is decoded,
    // already started, or the sprite has no picture read from a file.
    void start();
    // start() `seconds` from now, on `runner`'s actions, unless take() or drop() came first (so a
    // screen that shows at start-up does not decode it beside the start-up's own pictures).
    void startAfter(stage::scene::Node* runner, float seconds);
    // The sprite shows the picture decoded ahead (waiting for the decode if need be); nothing when
    // none was started.
    void take();
    // Lets go of the picture decoded ahead, if any; the sprite keeps the one it had.
    void drop();
    bool isStarted() const { return static_cast<bool>(m_ahead); }

private:
    stage::scene::Sprite* m_sprite = nullptr;
    stage::RefPtr<stage::render::Texture> m_ahead;
    // Bumped by take() and drop(), so a startAfter() asked for before either does nothing.
    unsigned m_generation = 0;
};

} // namespace spotdiff::screens
