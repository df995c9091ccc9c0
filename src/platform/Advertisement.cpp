/*
 * Passes ad requests to whichever AdHost is installed at the time of the call, and turns a closed
 * video into a game event. The event depends on the video type held in UserData, so that type must
 * be stored before the video closes. Paced requests measure from one AdClock shared by their
 * callers.
 */
#include "platform/Advertisement.hpp"

#include "core/EnumGameEvent.hpp"
#include "core/GameEvent.hpp"
#include "core/GameUtil.hpp"
#include "data/UserData.hpp"
#include "engine/base/Log.hpp"
#include "platform/AdClock.hpp"
#include "platform/AdHost.hpp"

namespace spotdiff::platform {

void Advertisement::showIntersAd() {
    AdHost::installed().showInterAd();
}

bool Advertisement::isShowSelfAd() {
    return AdHost::installed().isShowSelfAd();
}

bool Advertisement::hasAwardRedeo() {
    return AdHost::installed().hasVideoAd();
}

void Advertisement::showAwardRedeo() {
    AdHost::installed().playVideoAd();
}

void Advertisement::onCloseVideoAd() {
    stage::log("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    // The type stays stored: a second close of the same kind rewards again, as the host reported it.
    switch (data::UserData::getVideoType()) {
    case 1:
        core::GameEvent::throwEvent(core::EnumGameEvent::EVENT_GAME_UPDATE_VEDIO, nullptr);
        break;
    case 2:
        core::GameEvent::throwEvent(core::EnumGameEvent::EVENT_GAME_RELIVE, nullptr);
        break;
    default:
        break;
    }
}

bool Advertisement::showPacedIntersAd(UnpacedRequest unpaced) {
    AdClock& clock = *AdClock::getInstance();
    const long now = static_cast<long>(core::GameUtil::getCurrentTime());
    const long elapsed = now - clock.lastRequest();
    stage::log("adtime-->%ld", elapsed);
    // This request leaves the clock alone, so with Before and enough time elapsed, one call sends
    // two requests.
    if (unpaced == UnpacedRequest::Before) {
        showIntersAd();
    }
    // Exactly 40 seconds is still too soon: after a request at 100, a call at 140 returns false
    // and one at 141 goes out. A refusal keeps the stored time, so repeated calls don't extend the
    // wait.
    if (elapsed <= kPacedInterval) {
        return false;
    }
    showIntersAd();
    clock.setLastRequest(now);
    return true;
}

} // namespace spotdiff::platform
