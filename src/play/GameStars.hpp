#pragma once

#include "engine/scene/Node.hpp"

namespace spotdiff::play {

// A row of star slots: slot i (from 0) at (i * kSpacing, 0) in the row's own space, lit slots
// ("pic/star.png") first, then unlit ones ("pic/star2.png"). The row's position is the centre of its
// first star. Used by the level-mode star bar, the result panel and the level-selection items.
class GameStars : public stage::scene::Node {
public:
    static constexpr float kSpacing = 38.f;
    static constexpr const char* kLitFrame = "pic/star.png";
    static constexpr const char* kUnlitFrame = "pic/star2.png";

    // A row of `count` slots with the first `lit` lit (negative counts give no slots; `lit` above
    // `count` lights them all). Null if the node cannot be made.
    static stage::RefPtr<GameStars> create(int count, int lit);

    using Node::init;
    bool init(int count, int lit);
    // Replaces every child with a fresh row, exactly as create() builds it.
    void starsChange(int count, int lit);

    // x offset that centres a row of `count` stars on a point: (count / 2 - 0.5) * kSpacing.
    static float centringOffset(int count);

private:
    void addStars(int count, int lit);
};

} // namespace spotdiff::play
