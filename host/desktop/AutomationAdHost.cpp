/*
 * Passes each call's name to the reporter first; the two queries then answer from their switches,
 * and the show calls end there.
 */
#include "host/desktop/AutomationAdHost.hpp"

namespace spotdiff::desktop {

void AutomationAdHost::showInterAd() {
    m_report("showInterAd");
}

bool AutomationAdHost::isShowSelfAd() {
    m_report("isShowSelfAd");
    return m_selfAd;
}

bool AutomationAdHost::hasVideoAd() {
    m_report("hasVideoAd");
    return m_video;
}

void AutomationAdHost::playVideoAd() {
    m_report("playVideoAd");
}

} // namespace spotdiff::desktop
