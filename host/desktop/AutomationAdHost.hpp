#pragma once

#include "platform/AdHost.hpp"

#include <functional>
#include <string_view>

namespace spotdiff::desktop {

// The host activity of scripted runs: shows nothing, reports every call by name, and answers the
// two queries with switches the script can flip. A rewarded video closes only when the script says so.
class AutomationAdHost : public platform::AdHost {
public:
    using Reporter = std::function<void(std::string_view call)>;
    explicit AutomationAdHost(Reporter reporter) : m_report(std::move(reporter)) {}

    void showInterAd() override;
    bool isShowSelfAd() override;
    bool hasVideoAd() override;
    void playVideoAd() override;

    // Defaults: a video is available and self-promotion is allowed.
    void setVideoAvailable(bool available) { m_video = available; }
    void setSelfAdAllowed(bool allowed) { m_selfAd = allowed; }

private:
    Reporter m_report;
    bool m_video = true;
    bool m_selfAd = true;
};

} // namespace spotdiff::desktop
