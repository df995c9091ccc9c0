/*
 * Gives a scene tree's root the Director's window size in init(), with scale and rotation pivoting
 * about its centre.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/Director.hpp"

namespace stage::scene {

RefPtr<Scene> Scene::create() {
    return makeInit<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace stage::scene
