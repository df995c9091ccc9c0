#include "game/GameUtil.hpp"

#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/base/Clock.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "rules/TouchArea.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace spotdiff::game {

void GameUtil::initRandSeed() {
    const stage::TimeOfDay now = stage::clock().timeOfDay();
    const std::int64_t micros = now.seconds * 1000000 + now.microseconds;
    // Keep the low 32 bits, as a conversion to a 32-bit signed integer does.
    srand48(static_cast<std::int32_t>(static_cast<std::uint32_t>(micros)));
}

bool GameUtil::getRandomBoolean(float p) {
    // Compared as doubles rather than converted to int, so a huge or NaN p cannot overflow the
    // conversion; for every p in range the result is the same as comparing with the truncated int.
    const double limit = std::trunc(static_cast<double>(p) * 10.0);
    const long r = lrand48() % 10;
    return static_cast<double>(r) <= limit;
}

long GameUtil::getCurrentTime() {
    return static_cast<long>(stage::clock().timeOfDay().seconds);
}

long GameUtil::getNowTime() {
    return getCurrentTime();
}

bool GameUtil::touchInRange(const stage::Vec2& a, const stage::Vec2& b) {
    return rules::TouchArea{}.contains(a.x - b.x, a.y - b.y);
}

GameUtil::DeviceClass GameUtil::deviceClassFor(stage::Size visible) {
    const float w = visible.width;
    const float h = visible.height;
    const float r = w > h ? w / h : h / w;
    if (static_cast<double>(r) > 1.51) {
        return DeviceClass::Phone;
    }
    if (static_cast<double>(r) <= 1.49) {
        return DeviceClass::Pad;
    }
    return DeviceClass::Other;
}

GameUtil::DeviceClass GameUtil::deviceClass() {
    // Read at every call: a foldable or a resized window changes class while the game runs, and the
    // screens place their controls again for the new class.
    return deviceClassFor(stage::scene::Director::getInstance().getVisibleSize());
}

bool GameUtil::isPhone() {
    return deviceClass() == DeviceClass::Phone;
}

bool GameUtil::isPad() {
    return deviceClass() == DeviceClass::Pad;
}

void GameUtil::shake(stage::scene::Node* node, float s1, float s2) {
    if (!node) {
        return;
    }
    using stage::actions::ScaleTo;
    node->runAction(stage::actions::Sequence::create(
        {ScaleTo::create(0.1f, s1, s1), ScaleTo::create(0.1f, s2, s2), ScaleTo::create(0.1f, 1.f)}));
}

} // namespace spotdiff::game
