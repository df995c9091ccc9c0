/*
 * Builds a row of star sprites as children of one node, lit ones first. Creation and later changes
 * share addStars, which only appends, so starsChange clears the old children before calling it.
 */
#include "play/GameStars.hpp"

#include "engine/scene/Sprite.hpp"

namespace spotdiff::play {

stage::RefPtr<GameStars> GameStars::create(int count, int lit) {
    return stage::makeInit<GameStars>(count, lit);
}

bool GameStars::init(int count, int lit) {
    if (!Node::init()) {
        return false;
    }
    addStars(count, lit);
    return true;
}

void GameStars::starsChange(int count, int lit) {
    removeAllChildren();
    addStars(count, lit);
}

// For 3 stars this is (1.5 - 0.5) * 38 = 38, the x of the middle star among 0, 38 and 76.
float GameStars::centringOffset(int count) {
    return (static_cast<float>(count) / 2.f - 0.5f) * kSpacing;
}

void GameStars::addStars(int count, int lit) {
    for (int i = 0; i < count; ++i) {
        stage::RefPtr<stage::scene::Sprite> star =
            stage::scene::Sprite::createWithSpriteFrameName(i < lit ? kLitFrame : kUnlitFrame);
        // A star that can't be made leaves a gap, since positions come from the slot index.
        if (!star) {
            continue;
        }
        star->setPosition(static_cast<float>(i) * kSpacing, 0.f);
        addChild(star.get());
    }
}

} // namespace spotdiff::play
