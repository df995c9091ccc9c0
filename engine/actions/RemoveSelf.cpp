/*
 * Removes the target in its single update, and does nothing once stop has cleared the target.
 */
#include "engine/actions/RemoveSelf.hpp"

#include "engine/scene/Node.hpp"

namespace stage::actions {

RefPtr<RemoveSelf> RemoveSelf::create() {
    return RefPtr<RemoveSelf>(new RemoveSelf());
}

void RemoveSelf::update(float) {
    if (m_target) {
        m_target->removeFromParentAndCleanup(true);
    }
}

} // namespace stage::actions
