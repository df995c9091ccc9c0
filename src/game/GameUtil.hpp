#pragma once

#include "engine/base/Math.hpp"

namespace stage::scene {
class Node;
}

namespace spotdiff::game {

// Helpers shared by every screen: the seeded coin, wall-clock seconds, the touch tolerance square, the
// device class and a scale pulse. Main thread only.
class GameUtil {
public:
    // By the ratio r of the visible size's longer side to its shorter side: phone r > 1.51,
    // pad r <= 1.49, other in between.
    enum class DeviceClass { Phone, Pad, Other };

    // Seeds srand48 with the time of day from stage::clock(): seconds * 1000000 + microseconds,
    // truncated to 32 bits.
    static void initRandSeed();
    // True when lrand48() % 10 <= trunc(p * 10) (in double): 0.5 gives 6 in 10, 0.9 and above always,
    // below 0 never. Draws exactly one number whatever p is.
    static bool getRandomBoolean(float p);
    // Wall-clock seconds since the epoch, from stage::clock().
    static long getCurrentTime();
    static long getNowTime();
    // True when a lies strictly inside the 80 x 80 square centred on b.
    static bool touchInRange(const stage::Vec2& a, const stage::Vec2& b);
    // The class of the director's visible size as it is now.
    static DeviceClass deviceClass();
    static bool isPhone();
    static bool isPad();
    // The classification itself (ratio in float, compared in double). A degenerate size is Other or Phone,
    // never a crash.
    static DeviceClass deviceClassFor(stage::Size visible);
    // Scales `node` to s1, then s2, then 1, 0.1 s each; nothing for a null node.
    static void shake(stage::scene::Node* node, float s1, float s2);

    GameUtil() = delete;
};

} // namespace spotdiff::game
