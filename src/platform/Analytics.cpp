/*
 * Gives both analytics calls empty bodies, ignoring the level number.
 */
#include "platform/Analytics.hpp"

namespace spotdiff::platform {

void Analytics::setAccount() {
}

void Analytics::onBegin(int) {
}

} // namespace spotdiff::platform
