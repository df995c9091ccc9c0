#pragma once

namespace spotdiff::platform {

// Wall-clock seconds (GameUtil::getCurrentTime) of the last paced interstitial request, shared by
// every screen that paces its interstitials (Advertisement::showPacedIntersAd). 0 until the first
// paced request of a launch, so the first paced check always requests.
class AdClock {
public:
    // The live spotdiff::Services' clock; aborts when none is live.
    static AdClock* getInstance();

    AdClock() = default;
    AdClock(const AdClock&) = delete;
    AdClock& operator=(const AdClock&) = delete;

    long lastRequest() const { return m_currentTime; }
    void setLastRequest(long seconds) { m_currentTime = seconds; }

private:
    long m_currentTime = 0;
};

} // namespace spotdiff::platform
