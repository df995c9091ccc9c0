/*
 * Reads the Director's window size once, in init(), after the base init succeeds; nothing here
 * follows later size changes.
 */
#include "engine/scene/Layer.hpp"

#include "engine/scene/Director.hpp"

namespace stage::scene {

RefPtr<Layer> Layer::create() {
    return makeInit<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace stage::scene
